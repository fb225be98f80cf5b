/*
 * Gives a bonfire unit its orders: scripts call BonfireUnitComponent, which passes each call to
 * BonfireUnitComponentVisual once that is available, and the visual picks the BonfireNodePoint
 * slots concerned. The visual finds its slots when an object is bound or a template loads, and
 * until then it keeps new orders in a cache. A reset or an unload empties the slots and the cache.
 * Slots are addressed by their authored number, which starts at 1, and not by their position in
 * the array. Questions from scripts are answered through callbacks, since the visual may arrive
 * later.
 */
#include "interaction/bonfire_unit_component.h"

#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/scene/scene_object.h"
#include "interaction/bonfire_node_point.h"
#include "resources/ordinal_resource_loader.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {

// Binding and template loading both lead to InitItemNode. Whichever first finds slots does the
// work, and the other then returns at once.
void BonfireUnitComponentVisual::OnBindObj(Handle<SceneObject>) { InitItemNode(); }

void BonfireUnitComponentVisual::OnTemplateLoad(Handle<SceneObject>) { InitItemNode(); }

void BonfireUnitComponentVisual::OnTemplateUnLoad(Handle<SceneObject>) { ResetItemNode(); }

void BonfireUnitComponentVisual::OnReset() { ResetItemNode(); }

void BonfireUnitComponentVisual::InitItemNode() {
  if (CurrentIsInit) return;
  const Handle<SceneObject> main = VisualMainObj();
  if (!main)
    return LogSubsystem::LogError("BonfireUnitComponentVisual InitItemNode this.VisualMainObj is null");
  mBonfireNodePointArr = SceneObjectHelper::GetComponents<BonfireNodePoint>(main);
  // Without slots the visual stays uninitialised, so orders go on being cached and a later bind or
  // load tries again.
  if (mBonfireNodePointArr.empty()) return;
  // Must be set before the cached orders are replayed below, or AddBonfireItem would put them
  // straight back into the cache.
  CurrentIsInit = true;
  for (const auto& slot : mBonfireNodePointArr)
    SceneObjectHelper::SetSceneObjectActive(&slot->Object(), false);
  // The cache is emptied before the loop starts, so the orders are walked in a list of their own.
  // They get the visual's callback, because none is stored with a cached order.
  for (BonfireNodeData& order : std::exchange(CachedBonfireNodeDataList, {}))
    AddBonfireItem(std::move(order), OnOrderRipeChangedCallBack);
}

// Orders are not kept over a reset, whether shown or cached: they have to be added again. The ripe
// callback stays set.
void BonfireUnitComponentVisual::ResetItemNode() {
  for (const auto& slot : mBonfireNodePointArr) {
    if (!slot) continue;
    SceneObjectHelper::SetSceneObjectActive(&slot->Object(), false);
    slot->RemoveBonfireItem();
  }
  // Only after the loop above, which needs the slots to hide them and to cancel their loads.
  mBonfireNodePointArr.clear();
  CachedBonfireNodeDataList.clear();
  CurrentIsInit = false;
}

// An order that has to wait is stored without its callback, and InitItemNode supplies the visual's
// own when it replays the order.
void BonfireUnitComponentVisual::AddBonfireItem(BonfireNodeData order, Callback<void()> action) {
  if (!CurrentIsInit) return CachedBonfireNodeDataList.push_back(std::move(order));
  if (order.ModelPath.empty()) return LogSubsystem::LogError("AddBonfireItem modelPath is null");
  // With three slots, index 4 is refused here. An index that passes but matches no slot's number
  // does nothing.
  if (mBonfireNodePointArr.empty() || static_cast<int>(mBonfireNodePointArr.size()) < order.Index)
    return LogSubsystem::LogError("AddBonfireItem BonfireItemArr is nil or length < index");
  UnitBase* unit = BindedUnit();
  if (!unit) return;
  for (const auto& slot : mBonfireNodePointArr) {
    if (!slot || slot->mCurrentIndex != order.Index) continue;
    SceneObjectHelper::SetSceneObjectActive(&slot->Object(), true);
    // A slot that already shows food keeps it, and the new order is dropped. While a first load is
    // still on its way the slot holds no items yet, so a second order is accepted and makes that
    // load outdated.
    if (!slot->mBonfireItemList.empty()) continue;
    slot->AddBonfireItem(unit->GetDigGuid(), order.DisplayNum, order.ModelPath, order.RipeModelPath,
                         order.CreateOrderParticleName, order.RipeParticleName, action, order.RotationParam,
                         order.PosOffParam, order.ScaleParam, order.RipeTime, &unit->GetResourceLoader());
  }
}

void BonfireUnitComponentVisual::RemoveBonfireItem(int index) {
  // Before the slots are found, the order may still wait in the cache: it must not show once they are.
  if (!CurrentIsInit &&
      std::erase_if(CachedBonfireNodeDataList, [&](const auto& order) { return order.Index == index; }) > 0)
    return;
  // Reached before initialisation as well, when no cached order had this index. The array is empty
  // then, and the call ends with the error.
  if (mBonfireNodePointArr.empty() || static_cast<int>(mBonfireNodePointArr.size()) < index)
    return LogSubsystem::LogError("RemoveBonfireItem BonfireItemArr is nil or length < index");
  for (const auto& slot : mBonfireNodePointArr) {
    if (!slot || slot->mCurrentIndex != index) continue;
    SceneObjectHelper::SetSceneObjectActive(&slot->Object(), false);
    // Also cancels a load that has not finished, so that its food does not turn up in the hidden
    // slot later.
    slot->RemoveBonfireItem();
  }
}

std::vector<BonfireRipeOrderTransData> BonfireUnitComponentVisual::GetRipeOrderTransList() {
  std::vector<BonfireRipeOrderTransData> ripe;
  if (mBonfireNodePointArr.empty()) {
    LogSubsystem::LogError("BonfireUnitComponentVisual GetOrderPosList this.mBonfireNodePointArr is Null");
    return ripe;
  }
  for (const auto& slot : mBonfireNodePointArr) {
    // The item is asked for as well, because an unused slot has a ripe time of 0 and would pass as
    // ripe.
    if (slot && slot->GetBonfireItem() && slot->BonfireNodeIsRipe())
      ripe.emplace_back(slot->GetRipeOrderTrans(), slot->mCurrentIndex);
  }
  return ripe;
}

// One press collects from one slot only, the first in the array that is ripe and has food. With
// slot 1 raw and slots 2 and 3 ripe, only slot 2 sends its click.
void BonfireUnitComponentVisual::OnBonfireGetBtnClick() {
  if (mBonfireNodePointArr.empty()) {
    return LogSubsystem::LogError(
        "BonfireUnitComponentVisual OnBonfireGetBtnClick BonfireItemArr is nil or length <= 0");
  }
  for (const auto& slot : mBonfireNodePointArr) {
    if (!slot || !slot->BonfireNodeIsRipe()) continue;
    // A ripe slot without food does not end the search, which goes on with the next slot.
    if (const Handle<BonfireItem> item = slot->GetBonfireItem()) return item->OnClick();
  }
}

void BonfireUnitComponentVisual::EnableClickMonitor() {
  if (mBonfireNodePointArr.empty())
    return LogSubsystem::LogError("EnableClickMonitor BonfireItemArr is nil or length <= 0");
  for (const auto& slot : mBonfireNodePointArr) {
    if (slot) slot->EnableClickMonitor();
  }
}

void BonfireUnitComponentVisual::DisableClickMonitor() {
  if (mBonfireNodePointArr.empty())
    return LogSubsystem::LogError("DisableClickMonitor BonfireItemArr is nil or length <= 0");
  for (const auto& slot : mBonfireNodePointArr) {
    if (slot) slot->DisableClickMonitor();
  }
}

// Searches by number, since the array is in the order in which the components were found. The
// result is null if no slot has the number.
BonfireNodePoint* BonfireUnitComponentVisual::SlotNumbered(int number) const {
  for (const auto& slot : mBonfireNodePointArr) {
    if (slot && slot->mCurrentIndex == number) return slot.Get();
  }
  return nullptr;
}

// Starts the search at the slot nearest to the local player, so that a new order lands close by if
// it can. It gives -1 when there are no slots, no local player or no free slot.
int BonfireUnitComponentVisual::GetEmptyIndex() {
  if (mBonfireNodePointArr.empty()) {
    LogSubsystem::LogError("BonfireUnitComponentVisual GetEmptyIndex this.mBonfireNodePointArr is null");
    return -1;
  }
  UnitBase* player = UnitManager::Instance().GetLocalPlayer();
  if (!player) return -1;
  const Vector3 at = player->ClientPosition();
  int nearest = -1;
  float best = kInfinity;
  for (const auto& slot : mBonfireNodePointArr) {
    if (!slot) continue;
    const float distance = Distance(at, slot->Object().Position());
    // Strictly less, so of two slots at the same distance the earlier one in the array is kept.
    if (distance < best) {
      best = distance;
      nearest = slot->mCurrentIndex;
    }
  }
  // If no slot was left to measure, the number is still -1, which matches no slot and comes back
  // as -1.
  return GetEmptyIndex(nearest, nearest, true);
}

// Goes round the slot numbers from the start until one is free. With three slots and a start of 2
// it tries 2, 3 and 1; if all are taken it is back at 2 and gives -1. `isStartFind` marks the
// first visit, which would otherwise look like the end of the round.
int BonfireUnitComponentVisual::GetEmptyIndex(int startIndex, int currentIndex, bool isStartFind) {
  if (mBonfireNodePointArr.empty()) {
    LogSubsystem::LogError("GetEmptyIndex this.mBonfireNodePointArr is null");
    return currentIndex;
  }
  const int count = static_cast<int>(mBonfireNodePointArr.size());
  // Each slot is visited at most once before the search comes round to where it started.
  for (int steps = 0; steps <= count + 1; ++steps) {
    const BonfireNodePoint* slot = SlotNumbered(currentIndex);
    // The numbers must run from 1 to the count without a gap, as the search ends at the first one
    // that no slot has.
    if (!slot) return -1;
    if (slot->mBonfireItemList.empty()) return currentIndex;
    if (currentIndex == startIndex && !isStartFind) return -1;
    // After the highest number it goes on with 1, not 0. A start above the count would never come
    // round again, and then the limit on the steps ends the loop.
    currentIndex = currentIndex + 1 > count ? 1 : currentIndex + 1;
    isStartFind = false;
  }
  return -1;
}

void BonfireUnitComponent::AddBonfireItem(int index, std::vector<int> displayNum,
                                          const Vector3& rotationParam, const Vector3& posOffParam,
                                          float scaleParam, std::string modelPath, std::string ripeModelPath,
                                          std::string createOrderParticleName, std::string ripeParticleName,
                                          double ripeTime) {
  BonfireNodeData order{index,
                        std::move(displayNum),
                        rotationParam,
                        posOffParam,
                        scaleParam,
                        std::move(modelPath),
                        std::move(ripeModelPath),
                        std::move(createOrderParticleName),
                        std::move(ripeParticleName),
                        ripeTime};
  AsyncGetComponentVisual<BonfireUnitComponentVisual>(
      [component = Handle(this), order = std::move(order)](BonfireUnitComponentVisual* visual) {
        // The component is held by a handle and tested, since it may be gone when the visual
        // arrives. Its callback is read at that time, so one that was set in the meantime is used.
        if (visual && component) visual->AddBonfireItem(order, component->OnOrderRipeChangedCallBack);
      });
}

void BonfireUnitComponent::RemoveBonfireItem(int index) {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([index](BonfireUnitComponentVisual* visual) {
    if (visual) visual->RemoveBonfireItem(index);
  });
}

// Kept in two places: the component's copy goes with orders added from now on, and the visual's
// copy with orders replayed from its cache. A slot that is already filled keeps the callback it
// was given with its order.
void BonfireUnitComponent::SetOrderRipeChangeCallBack(Callback<void()> action) {
  OnOrderRipeChangedCallBack = action;
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([action](BonfireUnitComponentVisual* visual) {
    if (visual) visual->OnOrderRipeChangedCallBack = action;
  });
}

// Without a visual the error is logged and `action` is not called, so a script must not count on
// an answer. With one, an empty list means that nothing is ripe.
void BonfireUnitComponent::GetRipeOrderTransList(
    Callback<void(std::vector<BonfireRipeOrderTransData>)> action) {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([action](BonfireUnitComponentVisual* visual) {
    if (!visual)
      return LogSubsystem::LogError(
          "BonfireUnitComponent GetRipeOrderTransList bonfireUnitComponentVisual is Null");
    if (action) action(visual->GetRipeOrderTransList());
  });
}

void BonfireUnitComponent::OnBonfireGetBtnClick() {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([](BonfireUnitComponentVisual* visual) {
    if (!visual)
      return LogSubsystem::LogError(
          "BonfireUnitComponent OnBonfireGetBtnClick bonfireUnitComponentVisual is Null");
    visual->OnBonfireGetBtnClick();
  });
}

void BonfireUnitComponent::EnableClickMonitor() {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([](BonfireUnitComponentVisual* visual) {
    if (!visual)
      return LogSubsystem::LogError(
          "BonfireUnitComponent EnableClickMonitor bonfireUnitComponentVisual is Null");
    visual->EnableClickMonitor();
  });
}

void BonfireUnitComponent::DisableClickMonitor() {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([](BonfireUnitComponentVisual* visual) {
    if (!visual)
      return LogSubsystem::LogError(
          "BonfireUnitComponent DisableClickMonitor bonfireUnitComponentVisual is Null");
    visual->DisableClickMonitor();
  });
}

// The callback gets the number of a free slot near the local player, or -1 if none was found.
// Without a visual it is not called.
void BonfireUnitComponent::GetEmptyIndex(Callback<void(int)> getEmptyIndexCallBack) {
  AsyncGetComponentVisual<BonfireUnitComponentVisual>([getEmptyIndexCallBack](
                                                          BonfireUnitComponentVisual* visual) {
    if (!visual)
      return LogSubsystem::LogError("BonfireUnitComponent GetEmptyIndex bonfireUnitComponentVisual is Null");
    if (getEmptyIndexCallBack) getEmptyIndexCallBack(visual->GetEmptyIndex());
  });
}

}  // namespace qx
