/*
 * Keeps the map's entries and their markers in pools and dresses the markers for the minimap, the
 * compass and the big map. An entry comes from GetPoolItem and its markers from GetPoolObj, which
 * runs Init on each before handing it out; a style method then sets icon, parts and scale. Recycle
 * takes the markers off the entry, marks them invalid through OnDestory and queues them, then
 * queues the entry. Sprites may arrive long after they were asked for, so SetSprite records each
 * request and ShowLoaded checks the answer against it. IsValid ties this together: style methods
 * do nothing on a marker that was given back.
 */
#include "map/map_items.h"

#include <algorithm>
#include <unordered_set>

#include "core/log_subsystem.h"
#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "map/big_map/big_map_view.h"
#include "resources/resource_manager.h"
#include "script/lua_resource_loader.h"
#include "script/lua_ui_animation_player.h"
#include "ui/anim/ui_animation_controller.h"
#include "ui/widget_event_listener.h"
#include "units/unit_base.h"

namespace qx {

QX_TYPE(MapInfo, Component) {
  type.Field("MaxSize", &MapInfo::MaxSize);
  type.Field("MinSize", &MapInfo::MinSize);
  type.Field("MapUIWidth", &MapInfo::MapUIWidth);
  type.Field("MapUIHeight", &MapInfo::MapUIHeight);
  type.Field("IsLoadMap", &MapInfo::IsLoadMap);
  type.Field("MapWidth", &MapInfo::MapWidth);
  type.Field("MapHeight", &MapInfo::MapHeight);
  type.Field("MapOneIconWidth", &MapInfo::MapOneIconWidth);
  type.Field("MapOneIconHeight", &MapInfo::MapOneIconHeight);
  type.Field("MaskImageWidth", &MapInfo::MaskImageWidth);
  type.Field("MaskImageHeight", &MapInfo::MaskImageHeight);
  type.Field("MaskFullWidth", &MapInfo::MaskFullWidth);
  type.Field("MaskFullHeight", &MapInfo::MaskFullHeight);
  type.Field("RecycleDistance", &MapInfo::RecycleDistance);
}
QX_TYPE(MapItemComponentBase, Component) {
  type.Field("MinScale", &MapItemComponentBase::MinScale);
  type.Field("MaxScale", &MapItemComponentBase::MaxScale);
  type.Field("ShowZoomMin", &MapItemComponentBase::ShowZoomMin);
  type.Field("ShowZoomMax", &MapItemComponentBase::ShowZoomMax);
}
// The derived markers register no fields of their own: Init finds their parts by object name.
QX_TYPE(MapItemComponent, MapItemComponentBase) {}
QX_TYPE(BigMapItemComponent, MapItemComponentBase) {}
QX_TYPE(MapPreItemComponent, MapItemComponentBase) {}

// Position, FaceYaw, IsShowDistance and the zoom limits keep the values of the previous use, so
// whoever takes an entry must set them. The marker slots need no reset here, because Recycle has
// emptied them before the entry is queued.
void MapItem::Init() {
  MapId = 0;
  Unit = nullptr;
  UnitPose = nullptr;
  Guid.clear();
  IsFowShow = IsSpecialFlag = IsMainActor = IsInBigMap = IsInMiniMap = IsShowMini = IsShowComPass = false;
  // A reused entry writes its distance labels afresh.
  BigMapDistance = CompassDistance = 0;
}

void MapItem::PrefetchLinks() const {
  Unit.Life().Prefetch();
  Prefetch(UnitPose);
  MiniMapItemObj.Prefetch();
  CompassItemObj.Prefetch();
}

// Looked up on first use and kept in a handle; an empty handle makes the next call look again.
UiRect& MapInfo::RectTrans() {
  if (!_RectTrans) _RectTrans = &Object().GetOrAddComponent<UiRect>();
  return *_RectTrans;
}

// Markers

template <class Visit>
void MapItemComponentBase::Search(Visit visit) {
  // The walk starts at the children, so the marker's own object is not matched by name. Inactive
  // parts are included because markers keep some of theirs switched off.
  for (SceneObject* child : Object().Children()) {
    child->Walk(Inactive::Include, [&](SceneObject& object) {
      visit(object);
      return true;
    });
  }
}

void MapItemComponentBase::SetData(int mapID, bool isMainActor, std::string guid) {
  MapID = mapID;
  IsMainActor = isMainActor;
  Guid = std::move(guid);
}

// Makes the marker usable again after OnDestory, but does not switch its object back on.
void MapItemComponentBase::Init() {
  Object().ResetLocalPose();
  IsValid = true;
}

// Called by the pool when a marker is given back; the object lives on. It is not the OnDestroy
// that BigMapItemComponent overrides.
void MapItemComponentBase::OnDestory() {
  IsValid = false;
  SetActive(&Object(), false);
}

void MapItemComponentBase::SetPos(const Vector3& pos) { Object().SetLocalPosition(pos); }

void MapItemComponentBase::SetIconScale(float scale) {
  if (mIcon) mIcon->Object().SetLocalScale(Vector3(scale));
}

float MapItemComponentBase::GetParentScale() const { return mParent ? mParent->LocalScale().x : 1.0f; }

void MapItemComponentBase::SetParentScale(float scale) {
  if (mParent) mParent->SetLocalScale(Vector3(scale));
}

void MapItemComponentBase::SetIcon(std::string_view iconName, bool isSetNativeSize) {
  SetSprite(mIcon, iconName, isSetNativeSize);
}

void MapItemComponentBase::SetIconColor(const Color& color) {
  if (mIcon && mIcon->color != color) mIcon->color = color;
}

// Changes the alpha alone, so a tint set by SetIconColor survives.
void MapItemComponentBase::SetIconAlpha(float alpha) {
  if (mIcon) mIcon->color.a = alpha;
}

void MapItemComponentBase::SetActive(SceneObject* obj, bool active) {
  if (obj && obj->IsActiveSelf() != active) obj->SetActive(active);
}

namespace {

// Every sprite path that a marker has asked for, once: markers keep pointers into it, so that a marker made
// for a crowd, or given another icon, copies no text. Its entries never move.
const std::string& Interned(std::string_view path) {
  // Allocated once and never freed, so the pointers that markers and pending loads hold into it
  // stay good until the process ends.
  static auto& paths = *new std::unordered_set<std::string, TextHash, std::equal_to<>>;
  const auto found = paths.find(path);
  return found != paths.end() ? *found : *paths.emplace(path).first;
}

}  // namespace

// Finds the slot for an image, or claims one for it. Slots in the array fill from the front, so
// the first one without a path shows that the image has none further on. With two images both stay
// in the array, and a third goes to the list. Use the returned reference at once: a later call may
// grow the list and move its elements.
const std::string*& MapItemComponentBase::RequestedPath(const Handle<UiImage>& img) {
  for (auto& [image, path] : requested_) {
    if (image == img || !path) {
      image = img;
      return path;
    }
  }
  for (auto& [image, path] : requested_more_) {
    if (image == img) return path;
  }
  return requested_more_.emplace_back(img, nullptr).second;
}

bool MapItemComponentBase::IsRequested(const Handle<UiImage>& img, std::string_view spritePath) {
  const std::string* requested = RequestedPath(img);
  // A claimed slot may still hold null, which counts as not requested.
  return requested && *requested == spritePath;
}

void MapItemComponentBase::SetSprite(Handle<UiImage> img, std::string_view spritePath, bool isSetNativeSize) {
  if (!img) return;
  // Only the answer to the last request for an image shows; an older one that comes later is dropped.
  const std::string& path = Interned(spritePath);
  // Recorded before the load starts, because an answer can come inside the load's own call and
  // ShowLoaded checks it against this slot.
  RequestedPath(img) = &path;
  // If the current sprite's name occurs in the new path, the size is set now instead of waiting
  // for the answer. The empty name is ruled out because find would match it in any path.
  if (isSetNativeSize && img->sprite && !img->sprite->Name().empty() &&
      spritePath.find(img->sprite->Name()) != std::string_view::npos)
    img->SetNativeSize();
  // The sprite is compared as well as the path, so an image whose sprite was changed elsewhere is
  // loaded again. Comparing path addresses is enough, since equal paths share one interned string.
  if (img == shown_image_ && img->sprite && img->sprite == shown_sprite_ && &path == shown_sprite_path_) {
    if (isSetNativeSize) img->SetNativeSize();
    // MapPreItemComponent::OnDestory clears the alpha, so showing the icon again has to restore
    // it, though not on a marker that was given back.
    if (IsValid) img->color.a = 1;
    return;
  }
  // A handle rather than a bare pointer, since the marker may be gone when the answer comes.
  const Handle<MapItemComponentBase> self = this;
  // A sprite that the resource manager holds comes back inside the load's own call; taking it here does the
  // same as that answer, without building the request.
  if (const AnyRef cached = ResourceManager::FindCached(TypeOf<Sprite>(), spritePath))
    return ShowLoaded(self, img, path, isSetNativeSize, path, cached);
  LuaResourceLoader::LoadResource(
      &TypeOf<Sprite>(), spritePath,
      [self, img, &path, isSetNativeSize](const std::string& loadedPath, const AnyRef& loaded, bool) {
        ShowLoaded(self, img, path, isSetNativeSize, loadedPath, loaded);
      },
      false, AutoInstanceClearType::StartCollectionUnloadUnusedAssets, ResourceLoadPriority::Priority_Auto);
}

// The address of spritePath is kept in shown_sprite_path_ and compared later, so it must be the
// interned string, not a temporary. path is the one the loader reports and is compared by its
// text.
void MapItemComponentBase::ShowLoaded(Handle<MapItemComponentBase> self, Handle<UiImage> img,
                                      const std::string& spritePath, bool isSetNativeSize,
                                      const std::string& path, const AnyRef& loaded) {
  const Ref<Sprite> sprite = loaded ? loaded.Share<Sprite>() : Ref<Sprite>();
  if (!sprite || path != spritePath) {
    LogSubsystem::LogError("ImageWrap根据路径设置Texture失败,根据路径{0}加载Texture失败", path);
    return;
  }
  // Suppose an image asked for "a" and then for "b": if "a" arrives last, the slot holds "b" and
  // the answer is dropped. When the marker is gone but its image still exists, the sprite is shown
  // without this check.
  if (!img || (self && !self->IsRequested(img, spritePath))) return;
  img->sprite = sprite;
  if (isSetNativeSize) img->SetNativeSize();
  if (!self) return;
  // A marker given back during the load takes the sprite but keeps its alpha, so a cleared icon
  // does not reappear.
  if (self->IsValid) img->color.a = 1;
  self->shown_image_ = img;
  self->shown_sprite_ = sprite;
  self->shown_sprite_path_ = &spritePath;
}

void MapItemComponentBase::UpdateAutoScale(BigMapView* view, float showZoomMin, float showZoomMax,
                                           E_MapItemType itemType) {
  if (!view) return;
  const int layers = view->GetMapLength();
  // A negative limit means not given: the marker's own limit is used, and if that is negative too,
  // the whole range of the map. With 3 layers that range is 0 to 300.
  if (showZoomMin < 0) showZoomMin = ShowZoomMin < 0 ? 0 : ShowZoomMin;
  if (showZoomMax < 0) showZoomMax = ShowZoomMax < 0 ? static_cast<float>(layers) * 100 : ShowZoomMax;
  SetParentScale(GetScale(view->GetCurrentMapIndex() - 1, view->GetCurrentMapScale(), layers, MinScale,
                          MaxScale, showZoomMin, showZoomMax, itemType));
}

float MapItemComponentBase::GetScale(int layer, float scale, int layers, float minScale, float maxScale,
                                     float showZoomMin, float showZoomMax, E_MapItemType) {
  // Limits arrive as layers times 100. A window of 150 to 250 on a map of 3 layers becomes 1.5 to
  // 2.5, so layer 1 gets minScale, layer 3 gets maxScale and layer 2 is computed below.
  const float zoom_min = std::max(showZoomMin / 100, 0.0f);
  const float zoom_max = std::min(showZoomMax / 100, static_cast<float>(layers));
  const float at = static_cast<float>(layer);
  if (zoom_min > at) return minScale;
  if (zoom_max < at) return maxScale;
  // An empty or reversed window would divide by zero or turn the sign, so its span counts as 1.
  const float span = zoom_max - zoom_min > 0 ? zoom_max - zoom_min : 1;
  // With scales 0.5 to 1, a window of 0 to 300, layer 1 and scale 1.5, this gives 0.5 + 0.5 * 100
  // * (0.5 / 3 * 0.01), about 0.583. A maxScale below minScale counts as no range and yields
  // minScale.
  return minScale + (scale - 1 + (at - 1)) * 100 * (std::max(maxScale - minScale, 0.0f) / span * 0.01f);
}

void MapItemComponent::Init() {
  MapItemComponentBase::Init();
  // The parts are searched for once per object; a marker from the pool keeps the handles it found
  // the first time. A part that the template lacks stays null, and the setters skip it.
  if (isInit) return;
  isInit = true;
  Search([this](SceneObject& object) {
    const std::string& name = object.Name();
    if (name == "Icon") mIcon = object.GetComponent<UiImage>();
    if (name == "Parent") mParent = &object;
    if (name == "SignIcon") mSignIcon = object.GetComponent<UiImage>();
    if (name == "Direction") mDirection = &object;
    if (name == "UnitItem") mUnitItem = &object;
    if (name == "SignItem") mSignItem = &object;
    if (name == "Effect") mEffect = &object;
    if (name == "Text") mDisText = object.GetComponent<UiText>();
  });
}

// Styles a marker for a unit. The scale goes on twice, iconScale on the icon and parentScale on
// the part around it, so the two multiply if the icon lies under that part.
void MapItemComponent::UnitStyle(bool signItemActive, bool unitItemActive, float iconScale,
                                 std::string_view icon, bool directionObjActive, float parentScale) {
  if (!IsValid) return;
  SetActive(mSignItem.Get(), signItemActive);
  SetActive(mUnitItem.Get(), unitItemActive);
  SetIcon(icon, true);
  SetIconScale(iconScale);
  SetActive(mDirection.Get(), directionObjActive);
  SetParentScale(parentScale);
}

// Uses mSignIcon rather than mIcon, so a marker's unit icon and sign icon have separate request
// slots and neither load cancels the other.
void MapItemComponent::SignStyle(bool signItemActive, bool unitItemActive,
                                 const Vector3& signIconLocalPosition, const std::string& signIcon,
                                 float parentScale) {
  if (!IsValid) return;
  SetActive(mSignItem.Get(), signItemActive);
  SetActive(mUnitItem.Get(), unitItemActive);
  SetSignIcon(signIcon, true);
  SetSignIconLocalPos(signIconLocalPosition);
  SetParentScale(parentScale);
}

void MapItemComponent::CompassSignStyle(bool signItemActive, bool unitItemActive, const std::string& signIcon,
                                        float parentScale) {
  if (!IsValid) return;
  SetActive(mSignItem.Get(), signItemActive);
  SetActive(mUnitItem.Get(), unitItemActive);
  SetSignIcon(signIcon, true);
  SetParentScale(parentScale);
}

void MapItemComponent::SetSignIcon(const std::string& iconName, bool isSetNativeSize) {
  SetSprite(mSignIcon, iconName, isSetNativeSize);
}

void MapItemComponent::SetSignIconLocalPos(const Vector3& pos) {
  if (mSignIcon) mSignIcon->Object().SetLocalPosition(pos);
}

void BigMapItemComponent::Init() {
  MapItemComponentBase::Init();
  // A marker given back while selected, or on its way back from it, starts unselected.
  StopAllRoutines();
  IsSelected = false;
  // The parts are known already, so this path just undoes what a selection changed. OriginalScale
  // is 1 until the first selection and afterwards the scale saved by the latest one.
  if (isInit) {
    SetIconColor(kWhite);
    if (mIconText) SetActive(&mIconText->Object(), false);
    SetParentScale(OriginalScale);
    return;
  }
  isInit = true;
  Search([this](SceneObject& object) {
    const std::string& name = object.Name();
    if (name == "Icon") mIcon = object.GetComponent<UiImage>();
    if (name == "Parent") mParent = &object;
    if (name == "Direction") mDirection = &object;
    if (name == "IconButton") mIconButton = &object;
    if (name == "SignItem") mSignItem = &object;
    if (name == "CustomSignObj") mCustomSignObj = &object;
    if (name == "Line") mLine = object.GetComponent<UiRect>();
    if (name == "Text") mText = object.GetComponent<UiText>();
    if (name == "IconText") mIconText = object.GetComponent<UiText>();
  });
  if (mIconButton) {
    // Added on the first Init alone; adding it on each reuse would make one click call back
    // several times.
    WidgetEventListener::Get(*mIconButton, true)
        ->onClick.Add({Handle<BigMapItemComponent>(this), &BigMapItemComponent::IconButtonOnCalick});
  }
}

// Drops the callback together with whatever it holds. Going back to the pool does not come here,
// so the callback stays until SignStyle replaces it.
void BigMapItemComponent::OnDestroy() { IconButtonOnCalickCallBack = nullptr; }

void BigMapItemComponent::UpdateAutoScale(BigMapView* view, float showZoomMin, float showZoomMax,
                                          E_MapItemType itemType) {
  // The zoom must not overwrite the scale of a selected marker. IsSelected stays set while the
  // marker shrinks back, so zooming takes over again once that run has arrived.
  if (!IsSelected) MapItemComponentBase::UpdateAutoScale(view, showZoomMin, showZoomMax, itemType);
}

void BigMapItemComponent::UnitStyle(std::string_view iconPath, bool directionObjActive, float minScale,
                                    float maxScale, float showZoomMin, float showZoomMax) {
  if (!IsValid) return;
  // Stored for later: UpdateAutoScale reads them when it is next called, and falls back on these
  // zoom limits when it is passed negative ones.
  MinScale = minScale, MaxScale = maxScale, ShowZoomMin = showZoomMin, ShowZoomMax = showZoomMax;
  SetIcon(iconPath, true);
  SetActive(mDirection.Get(), directionObjActive);
}

void BigMapItemComponent::SignStyle(bool signItemActive, bool customItemActive, const std::string& iconPath,
                                    float minScale, float maxScale, float showZoomMin, float showZoomMax,
                                    OnClick onClick) {
  if (!IsValid) return;
  MinScale = minScale, MaxScale = maxScale, ShowZoomMin = showZoomMin, ShowZoomMax = showZoomMax;
  IconButtonOnCalickCallBack = std::move(onClick);
  SetActive(mSignItem.Get(), signItemActive);
  SetActive(mCustomSignObj.Get(), customItemActive);
  // With the sign part hidden, no icon is loaded and no animation plays; the callback and limits
  // above are already in place.
  if (!signItemActive) return;
  SetIcon(iconPath, true);
  if (mIcon) LuaUIAnimationPlayer::PlayAnimation(&mIcon->Object(), "enter", nullptr, -1.0f, false);
}

void BigMapItemComponent::IconButtonOnCalick(Handle<SceneObject>, int, Vector2) {
  // The main actor's own marker does not answer clicks.
  if (IsMainActor || !IconButtonOnCalickCallBack) return;
  IconButtonOnCalickCallBack(this, MapID, Guid);
}

// Expects OnCancelSelectedSignStyle before the next selection, as each call saves the present
// scale as the one to return to.
void BigMapItemComponent::OnSelectedSignStyle(float scale, const std::string& text) {
  if (!IsValid) return;
  IsSelected = true;
  // Read before the run below starts to change it.
  OriginalScale = GetParentScale();
  SetIconColor({1, 0.99607843f, 0.89411765f, 1});
  SetIconText(text);
  if (mIconText) SetActive(&mIconText->Object(), true);
  LerpByTime(0.2f, OriginalScale, scale, false);
}

// IsSelected is not cleared here but by the run when it reaches OriginalScale, or at once if the
// object is inactive.
void BigMapItemComponent::OnCancelSelectedSignStyle() {
  LerpByTime(0.2f, GetParentScale(), OriginalScale, true);
  SetIconColor(kWhite);
  if (mIconText) SetActive(&mIconText->Object(), false);
}

void BigMapItemComponent::SetIconText(const std::string& text) {
  if (mIconText) mIconText->text = text;
}

void BigMapItemComponent::UpdateItemRotate(const Quaternion& rotation) {
  if (mParent) mParent->SetLocalRotation(rotation);
}

namespace {

// One step per frame. For 0.2 seconds from 1 to 2 with frames of 0.05, the scale goes 1, 1.25,
// 1.5, 1.75, 2. The marker is tested after each wait because it may have been destroyed meanwhile.
Routine ScaleRun(Handle<BigMapItemComponent> marker, float duration, float from, float to, bool deselect) {
  for (float t = 0;; t += Time::Delta() / duration) {
    if (!marker) co_return;
    // The last step lands on the target itself.
    marker->SetParentScale(Lerp(from, to, std::min(t, 1.0f)));
    if (t >= 1) {
      if (deselect) marker->IsSelected = false;
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace

void BigMapItemComponent::LerpByTime(float duration, float sourceScale, float targetScale, bool deselect) {
  // An inactive object gets the end state immediately, including the deselection, and no routine
  // is started.
  if (!Object().IsActiveInHierarchy()) {
    SetParentScale(targetScale);
    if (deselect) IsSelected = false;
    return;
  }
  // Two runs would both write the scale. Stopping the older one also keeps an unfinished return
  // from clearing IsSelected after a new selection.
  StopAllRoutines();
  // ScaleRun divides by the duration, so zero or less becomes a tiny positive one and the target
  // is reached on the first frame in which time passes.
  StartRoutine(ScaleRun(this, duration > 0 ? duration : 1e-6f, sourceScale, targetScale, deselect));
}

void MapPreItemComponent::Init() {
  MapItemComponentBase::Init();
  if (isInit) return;
  isInit = true;
  Search([this](SceneObject& object) {
    if (object.Name() == "SignIcon") mIcon = object.GetComponent<UiImage>();
    if (object.Name() == "SignText") mSignText = object.GetComponent<UiText>();
  });
  // Here the icon's object is itself the scaled part, so SetIconScale and SetParentScale write the
  // same scale.
  if (mIcon) mParent = &mIcon->Object();
}

// Does not call the base method, which would switch the object off. IsValid goes first in effect
// too: it keeps a late sprite from setting the alpha back to 1.
void MapPreItemComponent::OnDestory() {
  IsValid = false;
  SetIconAlpha(0);
}

void MapPreItemComponent::SignStyle(const std::string& signIcon, const std::string& signText, float minScale,
                                    float maxScale, float showZoomMin, float showZoomMax) {
  if (!IsValid) return;
  MinScale = minScale, MaxScale = maxScale, ShowZoomMin = showZoomMin, ShowZoomMax = showZoomMax;
  SetIcon(signIcon, true);
  if (!mSignText) return;
  // An empty text hides the label and leaves its old wording in place.
  SetActive(&mSignText->Object(), !signText.empty());
  if (!signText.empty()) mSignText->text = signText;
}

// Pools

std::shared_ptr<MapItem> MapItemCacheManager::GetPoolItem() {
  std::shared_ptr<MapItem> item;
  if (MapUnitItemCache.empty()) {
    item = std::make_shared<MapItem>();
  } else {
    item = std::move(MapUnitItemCache.front());
    MapUnitItemCache.pop_front();
  }
  // New and reused entries both pass through Init, so callers need not tell them apart.
  item->Init();
  return item;
}

// Give an entry back once and then let go of it: the queue is not searched for duplicates, and
// other holders of the pointer would see its next use.
void MapItemCacheManager::Recycle(const std::shared_ptr<MapItem>& item) {
  if (!item) return;
  for (const auto type : {E_MapItemType::MiniMap, E_MapItemType::BigMapUnit, E_MapItemType::BigMapSign,
                          E_MapItemType::CompassSign, E_MapItemType::PreSign})
    RecycleObj(type, *item);
  MapUnitItemCache.push_back(item);
}

// Emptying the slot before the marker is queued means the entry can't reach a marker that someone
// else has taken, and a second call for the same type finds null and does nothing.
void MapItemCacheManager::RecycleObj(E_MapItemType type, MapItem& item) {
  Handle<MapItemComponentBase> marker;
  switch (type) {
    case E_MapItemType::MiniMap:
      marker = std::exchange(item.MiniMapItemObj, {});
      break;
    case E_MapItemType::BigMapUnit:
      marker = std::exchange(item.BigMapItemUnitObj, {});
      break;
    case E_MapItemType::BigMapSign:
      marker = std::exchange(item.BigMapItemSignObj, {});
      break;
    case E_MapItemType::CompassSign:
      marker = std::exchange(item.CompassItemObj, {});
      break;
    case E_MapItemType::PreSign:
      marker = std::exchange(item.PreItemObj, {});
      break;
  }
  RecycleObj(type, marker);
}

void MapItemCacheManager::RecycleObj(E_MapItemType type, Handle<MapItemComponentBase> component) {
  if (!component) return;
  // Virtual, so a preset sign is cleared while the others are switched off.
  component->OnDestory();
  if (Pool* pool = GetCache(type)) pool->push_back(component);
}

MapItemCacheManager::Pool* MapItemCacheManager::GetCache(E_MapItemType type) {
  switch (type) {
    case E_MapItemType::MiniMap:
      return &MiniMapUnitItemCache;
    case E_MapItemType::BigMapUnit:
      return &BigMapUnitItemCache;
    case E_MapItemType::BigMapSign:
      return &BigMapSignItemCache;
    case E_MapItemType::CompassSign:
      return &CompassSignItemCache;
    case E_MapItemType::PreSign:
      return &PreSignItemCache;
  }
  return nullptr;
}

// Returns null when the pool has no live marker and there is no template, or when the template's
// copy lacks the component.
Handle<MapItemComponentBase> MapItemCacheManager::GetPoolComponent(E_MapItemType type, SceneObject* templ,
                                                                   const TypeInfo& component) {
  Handle<MapItemComponentBase> marker;
  if (Pool* pool = GetCache(type)) {
    // Markers whose objects went with their interface are dropped on the way.
    while (!pool->empty() && !marker) {
      // Copied out first, because pop_front may clear the storage that front refers to.
      marker = pool->front();
      pool->pop_front();
    }
  }
  if (!marker && templ) marker = NewItemObj(*templ).GetComponent(component).As<MapItemComponentBase>();
  if (marker) marker->Init();
  return marker;
}

SceneObject& MapItemCacheManager::NewItemObj(const SceneObject& templ) {
  // The copy is placed under the template's own parent, so it appears in the same part of the
  // interface.
  SceneObject& copy = templ.Clone(templ.Parent());
  copy.SetLocalScale(kOne);
  return copy;
}

// Empties the queues without destroying the marker objects.
void MapItemCacheManager::ClearCache() {
  for (const auto type : {E_MapItemType::MiniMap, E_MapItemType::BigMapUnit, E_MapItemType::BigMapSign,
                          E_MapItemType::CompassSign, E_MapItemType::PreSign})
    GetCache(type)->clear();
}

}  // namespace qx
