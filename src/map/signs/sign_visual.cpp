/*
 * Turns world visuals on and off as components register and signs come and go. Components sit in
 * one map keyed by TrackPointType, and signs in two lists, one for proximity and one for presence.
 * Registration reads the lists and sign calls read the map, so a component enabled after its sign
 * was reported still picks up its state. The static calls work on the one Instance, changing the
 * list first and then walking the components of the type concerned. Nothing polls: a component
 * that moves is measured again only at a sign call or when it registers anew.
 */
#include "map/signs/sign_visual.h"

#include <algorithm>

#include "core/log_subsystem.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

QX_TYPE(SignVisualComponent, Component) {
  // The strings are the names that reflection knows the fields by, and they do not change when a
  // member is renamed.
  type.Field("VisualSceneObj", &SignVisualComponent::VisualSceneObj);
  type.Field("TrackPointType", &SignVisualComponent::TrackPointType);
}

namespace {
constexpr int kProximity = 101, kPresence = 102;

// Showing a visual may switch a visual component inside it on or off, which registers or unregisters it at
// once, so the loops that show run over a copy of the list.
std::vector<Handle<SignVisualComponent>> Copy(const std::vector<Handle<SignVisualComponent>>& components) {
  return components;
}
}  // namespace

void SignVisualComponent::Show(bool show) {
  if (VisualSceneObj) VisualSceneObj->SetActive(show);
}

SignVisualManager& SignVisualManager::Instance() {
  // Allocated once and not freed, so the manager outlives static destruction and a component
  // disabled during shutdown still finds it.
  static auto& instance = *new SignVisualManager;
  return instance;
}

bool SignVisualManager::Near(const SignVisualComponent& component, const SignVisualData& sign) {
  // The component stands in client coordinates and the sign in server coordinates, so one is
  // converted before measuring. The limit is inclusive: with a FuzzyValue of 10, a distance of 10
  // matches and 10.5 does not.
  return Distance(SubSceneManager::ClientToServerPosition(component.Object().Position()), sign.SignPos) <=
         sign.FuzzyValue;
}

void SignVisualManager::ApplyNear(const SignVisualData& sign) {
  const auto found = CurrentSignVisualComponentDic.find(sign.SignType);
  if (found == CurrentSignVisualComponentDic.end()) return;
  for (const auto& component : Copy(found->second)) {
    if (component) component->Show(Near(*component, sign));
  }
}

void SignVisualManager::Upsert(std::vector<SignVisualData>& list, const std::string& guid, int type,
                               const Vector3& pos, float fuzzy) {
  // A guid that is reported again overwrites its entry instead of adding a second, so one removal
  // is enough however often the sign was reported.
  bool matched = false;
  for (SignVisualData& entry : list) {
    if (entry.SignGuid != guid) continue;
    entry.SignType = type, entry.SignPos = pos, entry.FuzzyValue = fuzzy;
    matched = true;
  }
  if (!matched) list.push_back({guid, type, pos, fuzzy});
}

void SignVisualManager::RegisterVisualComponent(SignVisualComponent* visualComponent) {
  if (!visualComponent) return;
  SignVisualComponent& component = *visualComponent;
  // TrackPointType is the key here and again when unregistering, so it must not change while the
  // component is registered, or the entry is sought under the wrong type. Types other than 101 and
  // 102 are stored without touching their visual.
  CurrentSignVisualComponentDic[component.TrackPointType].emplace_back(&component);
  if (component.TrackPointType == kPresence) {
    if (CurrentShowSignVisualDataList.empty()) return component.Show(false);
    for (const SignVisualData& sign : CurrentShowSignVisualDataList) {
      if (sign.SignType == kPresence) component.Show(true);
    }
  } else if (component.TrackPointType == kProximity) {
    if (CurrentSignVisualDataList.empty()) return component.Show(true);
    for (const SignVisualData& sign : CurrentSignVisualDataList) {
      if (sign.SignType == kProximity) component.Show(Near(component, sign));
    }
  }
}

void SignVisualManager::UnRegisterVisualComponent(SignVisualComponent* visualComponent) {
  if (!visualComponent) return;
  const auto found = CurrentSignVisualComponentDic.find(visualComponent->TrackPointType);
  if (found == CurrentSignVisualComponentDic.end()) {
    LogSubsystem::LogError(
        "SignVisualManager UnRegisterVisualComponent this.CurrentSignVisualComonentList Don't Exit Type");
    return;
  }
  // Leaves the visual as its kind looks without signs, presence off and proximity on. It is done
  // before the erase because Show may register or unregister another component in the same vector;
  // the map iterator survives that, while a running erase would not.
  if (visualComponent->TrackPointType == kPresence) visualComponent->Show(false);
  if (visualComponent->TrackPointType == kProximity) visualComponent->Show(true);
  // Handles whose component is gone are swept out too. An emptied vector stays in the map, so the
  // type is still found next time.
  std::erase_if(found->second, [&](const Handle<SignVisualComponent>& held) {
    return !held || held.Get() == visualComponent;
  });
}

void SignVisualManager::AddSignVisual(const std::string& guidStr, int signType, const Vector3& signPos,
                                      float fuccyValue) {
  SignVisualManager& self = Instance();
  Upsert(self.CurrentSignVisualDataList, guidStr, signType, signPos, fuccyValue);
  self.ApplyNear({guidStr, signType, signPos, fuccyValue});
}

void SignVisualManager::RemoveSignVisual(const std::string& guidStr) {
  SignVisualManager& self = Instance();
  auto& list = self.CurrentSignVisualDataList;
  // Walking backwards by index means that an erase shifts only entries already visited.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].SignGuid != guidStr) continue;
    const int type = list[i].SignType;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    const auto found = self.CurrentSignVisualComponentDic.find(type);
    if (found == self.CurrentSignVisualComponentDic.end()) continue;
    // Every visual of the type goes back on first, as if no sign were left, and the remaining
    // signs then narrow that down again. Without this step, visuals hidden by the removed sign
    // would stay hidden when it was the last one.
    for (const auto& component : Copy(found->second)) {
      if (component) component->Show(true);
    }
    for (const SignVisualData& sign : std::vector(list)) self.ApplyNear(sign);
  }
}

void SignVisualManager::AddSignVisualByShow(const std::string& guidStr, int signType, const Vector3& signPos,
                                            float fuccyValue) {
  SignVisualManager& self = Instance();
  Upsert(self.CurrentShowSignVisualDataList, guidStr, signType, signPos, fuccyValue);
  const auto found = self.CurrentSignVisualComponentDic.find(signType);
  if (found == self.CurrentSignVisualComponentDic.end()) return;
  for (const auto& component : Copy(found->second)) {
    if (component) component->Show(true);
  }
}

void SignVisualManager::RemoveSignVisualByShow(const std::string& guidStr) {
  SignVisualManager& self = Instance();
  auto& list = self.CurrentShowSignVisualDataList;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].SignGuid != guidStr) continue;
    const int type = list[i].SignType;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    const auto found = self.CurrentSignVisualComponentDic.find(type);
    if (found == self.CurrentSignVisualComponentDic.end()) continue;
    for (const auto& component : Copy(found->second)) {
      if (component) component->Show(false);
    }
    // The step above hid the whole type even if another sign still holds it on. With two signs of
    // type 102, removing one switches the visuals off and this loop switches them on again.
    for (const SignVisualData& sign : list) {
      const auto others = self.CurrentSignVisualComponentDic.find(sign.SignType);
      if (others == self.CurrentSignVisualComponentDic.end()) continue;
      for (const auto& component : Copy(others->second)) {
        if (component) component->Show(true);
      }
    }
  }
}

}  // namespace qx
