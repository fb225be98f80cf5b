#pragma once

#include "engine/scene/component.h"

namespace qx {

// Something that UpdateManager ticks. It must also be Tracked, as components are.
class IUpdateInterface {
 public:
  virtual ~IUpdateInterface() = default;
  // False once it is of no more use; it is then dropped.
  virtual bool Validate() = 0;
  virtual void OnUpdate(float delta_time) = 0;
  virtual void OnLateUpdate(float delta_time) = 0;

  int Index = 0;  // Its slot, from 1, while it is registered. Only the manager writes it.
};

// One shared tick for many light objects, in no fixed order. Its object goes with the scene in which it was
// made, and the next registration makes another.
class UpdateManager : public Component {
 public:
  static void RegistUpdater(IUpdateInterface& updater);
  static void UnregistUpdater(IUpdateInterface& updater);
  static int GetUpdaterCounts();
  static bool CheckManager();

  void Update() override { Tick(&IUpdateInterface::OnUpdate); }
  void LateUpdate() override { Tick(&IUpdateInterface::OnLateUpdate); }

 private:
  void Tick(void (IUpdateInterface::*call)(float));

  std::vector<Handle<IUpdateInterface>> DeleteUpdaters;
};

}  // namespace qx
