/*
 * Ticks registered updaters from one component, using a dense vector of handles. While an updater
 * is registered, its Index is its slot plus one, so removal swaps instead of searching.
 * Registering first makes sure that a manager object exists, and both Update and LateUpdate walk
 * the vector through Tick.
 */
#include "core/services/update_manager.h"

#include "engine/base/time.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

auto& Updaters = *new std::vector<Handle<IUpdateInterface>>;
Handle<UpdateManager> sGlobalMananger;

// Moves the last handle into the gap and renumbers it: freeing slot 1 of 4 brings in the handle
// from slot 3, with Index 2. The freed updater's Index becomes 0, so unregistering it again does
// nothing.
void FreeSlot(size_t slot) {
  if (Updaters[slot]) Updaters[slot]->Index = 0;
  Updaters[slot] = Updaters.back();
  Updaters.pop_back();
  if (slot < Updaters.size() && Updaters[slot]) Updaters[slot]->Index = static_cast<int>(slot) + 1;
}

// An updater that does nothing, for measuring what the manager itself costs.
struct UpdateTest : Component, IUpdateInterface {
  void OnEnable() override { UpdateManager::RegistUpdater(*this); }
  void OnDisable() override { UpdateManager::UnregistUpdater(*this); }
  bool Validate() override { return true; }
  void OnUpdate(float) override {}
  void OnLateUpdate(float) override {}
};

}  // namespace

QX_TYPE(UpdateTest, Component) {}

void UpdateManager::RegistUpdater(IUpdateInterface& updater) {
  CheckManager();
  if (updater.Index > 0) return;
  Updaters.emplace_back(updater);
  updater.Index = GetUpdaterCounts();
}

void UpdateManager::UnregistUpdater(IUpdateInterface& updater) {
  if (updater.Index > 0 && updater.Index <= GetUpdaterCounts()) FreeSlot(updater.Index - 1);
}

int UpdateManager::GetUpdaterCounts() { return static_cast<int>(Updaters.size()); }

bool UpdateManager::CheckManager() {
  if (!sGlobalMananger)
    sGlobalMananger = SceneObject::Create("_UpdateManager_").AddComponent<UpdateManager>();
  return true;
}

void UpdateManager::Tick(void (IUpdateInterface::*call)(float)) {
  for (size_t slot = 0; slot < Updaters.size();) {
    IUpdateInterface* updater = Updaters[slot].Get();
    // The slot is refilled from the end, so it is not advanced here; the handle that moved in
    // would otherwise be skipped.
    if (!updater) {
      FreeSlot(slot);
      continue;
    }
    ++slot;
    if (updater->Validate()) {
      Guarded([&] { (updater->*call)(Time::Delta()); });
    } else {
      DeleteUpdaters.emplace_back(updater);
    }
  }
  // A later callback may have destroyed the updater, hence the null check.
  for (const Handle<IUpdateInterface>& updater : DeleteUpdaters) {
    if (updater) UnregistUpdater(*updater);
  }
  DeleteUpdaters.clear();
}

}  // namespace qx
