#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/base/callback.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace qx {

class UnitBase;

// The two functions that the game's clip events name. The event's text says what happened.
constexpr std::string_view kPlainEventFunction = "ExecuteEvent";
constexpr std::string_view kFullEventFunction = "ExecuteAnimEvent";

// Turns the clip events of a unit's model into actions of the unit.
class AnimEventListener : public Component, public ClipEventReceiver {
 public:
  using PlainHandler = Callback<void()>;
  using FullHandler = Callback<void(const ClipEvent&)>;

  void Init(UnitBase* owner);
  void Uninit();
  // A name has one handler of each kind; a later one replaces it.
  void AddAnimEventHandler(const std::string& name, PlainHandler handler);
  void AddAnimEventHandler(const std::string& name, FullHandler handler);
  void ClearEventHandler();

  void ExecuteEvent(std::string_view name);
  void ExecuteAnimEvent(const ClipEvent& event);

  void OnClipEvent(const ClipEvent& event) override;
  void OnDestroy() override { Uninit(); }

 private:
  void OnLyingDown();
  void OnAnimSound(const ClipEvent& event);
  void OnWeaponTail(const ClipEvent& event);
  void WeaponAttackOnStart(const ClipEvent& event);
  void WeaponAttackOnUpdate(const ClipEvent& event);

  Handle<UnitBase> m_rOwner;
  TextMap<PlainHandler> VoidAnimationEventHandlerList;
  TextMap<FullHandler> FullParameterAnimationEventHandlerList;
};

}  // namespace qx
