/*
 * Gives Lua scripts access to the map code by listing, for each class, the members they can reach
 * and the string names they use for them. RegisterMap is the one function visible outside and runs
 * five helpers, one per group of classes. Members are mostly bound by pointer, with small lambdas
 * where the arguments or the result are fixed for scripts. The strings are the interface: changing
 * one breaks the scripts that use it, though the C++ still compiles.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_rect.h"
#include "engine/canvas/ui_text.h"
#include "engine/lua/binder.h"
#include "map/big_map/big_map_operation_controller.h"
#include "map/big_map/big_map_view.h"
#include "map/big_map/map_icon_controller.h"
#include "map/big_map/map_line_controller.h"
#include "map/big_map/map_text_controller.h"
#include "map/compass_controller.h"
#include "map/fog_proto_manager.h"
#include "map/map_controller.h"
#include "map/map_items.h"
#include "map/map_time_controller.h"
#include "map/map_unit_controller.h"
#include "map/signs/arena_scene_signs.h"
#include "map/signs/cross_pos.h"
#include "map/signs/sign_visual.h"
#include "units/unit_base.h"

namespace qx {

namespace {

// The functions listed are all static, so scripts call them on the class and need no instance.
// SendFowRequestInit is wrapped so that a script passes just the player.
void RegisterFog() {
  // Scripts may make one, though it holds nothing.
  lua::Class<FogProtoManager>("FogProtoManager")
      .New<>()
      .Static("SendFowRequestInit",
              [](const UnitBase* player) { FogProtoManager::SendFowRequestInit(player); })
      .Static("CheckMapsInView", &FogProtoManager::CheckMapsInView)
      .Static("OnReceiverFowRequestArray",
              [](const std::vector<int>& x, const std::vector<int>& z, const std::vector<uint64_t>& value) {
                // The wrapper fixes the argument types, two lists of int and one of unsigned
                // 64-bit values, and hands them on in the same order.
                FogProtoManager::OnReceiverFowRequestArray(x, z, value);
              })
      .Static("OnReceiverFowRequest", &FogProtoManager::OnReceiverFowRequest);
}

void RegisterMarkers() {
  // Scripts pick a value by its string, so reordering the C++ enum does not disturb them, but a
  // new value stays unknown to them until it is added here.
  lua::Enum<E_MapItemType>("E_MapItemType", {{"MiniMap", E_MapItemType::MiniMap},
                                             {"BigMapUnit", E_MapItemType::BigMapUnit},
                                             {"BigMapSign", E_MapItemType::BigMapSign},
                                             {"CompassSign", E_MapItemType::CompassSign},
                                             {"PreSign", E_MapItemType::PreSign}});
  // Listed with no members, so a script can hold the one it gets from BigMapView's GetCurMapInfo
  // and hand it on, but cannot look inside through this binding.
  lua::Class<MapInfo>("MapInfo");
  // Holds what the markers share; the three classes after it name it as their base and so need not
  // list these members again. UpdateAutoScale is wrapped to give scripts one fixed list of
  // arguments. OnDestory must keep this exact spelling, because scripts call it by the string.
  lua::Class<MapItemComponentBase>("MapItemComponentBase")
      .Method("SetData", &MapItemComponentBase::SetData)
      .Method("Init", &MapItemComponentBase::Init)
      .Method("SetPos", &MapItemComponentBase::SetPos)
      .Method("SetIconAlpha", &MapItemComponentBase::SetIconAlpha)
      .Method("OnDestory", &MapItemComponentBase::OnDestory)
      .Method("UpdateAutoScale", [](MapItemComponentBase& marker, BigMapView* view, float min, float max,
                                    E_MapItemType type) { marker.UpdateAutoScale(view, min, max, type); })
      .Field("Guid", &MapItemComponentBase::Guid)
      .Field("MapID", &MapItemComponentBase::MapID)
      .Field("IsMainActor", &MapItemComponentBase::IsMainActor);
  // UnitStyle and SignStyle are bound on the derived classes and not on the base, so each kind can
  // take its own arguments. Effect and DisText have a getter and no setter: a script can use what
  // it gets but cannot put another in its place.
  lua::Class<MapItemComponent, MapItemComponentBase>("MapItemComponent")
      .Method("UnitStyle", &MapItemComponent::UnitStyle)
      .Method("SignStyle", &MapItemComponent::SignStyle)
      .Method("CompassSignStyle", &MapItemComponent::CompassSignStyle)
      .Method("SetSignIconLocalPos", &MapItemComponent::SetSignIconLocalPos)
      .Method("SetSignIcon", &MapItemComponent::SetSignIcon)
      .Property("Effect", &MapItemComponent::Effect)
      .Property("DisText", &MapItemComponent::DisText);
  lua::Class<BigMapItemComponent, MapItemComponentBase>("BigMapItemComponent")
      .Method("UnitStyle", &BigMapItemComponent::UnitStyle)
      .Method("SignStyle", &BigMapItemComponent::SignStyle)
      .Method("OnSelectedSignStyle", &BigMapItemComponent::OnSelectedSignStyle)
      .Method("OnCancelSelectedSignStyle", &BigMapItemComponent::OnCancelSelectedSignStyle)
      .Method("UpdateItemRotate", &BigMapItemComponent::UpdateItemRotate)
      .Property("CustomSignLine", &BigMapItemComponent::CustomSignLine)
      .Property("DisText", &BigMapItemComponent::DisText);
  lua::Class<MapPreItemComponent, MapItemComponentBase>("MapPreItemComponent")
      .Method("SignStyle", &MapPreItemComponent::SignStyle);
}

void RegisterRegistry() {
  using C = MapUnitController;
  // Static fields are bound by address, so scripts work with the variable itself and not a value
  // taken at registration. OnBigMapUpdate is the one entry bound as a Method and needs an
  // instance; the other functions are called on the class.
  lua::Class<MapUnitController>("MapUnitController")
      .StaticField("SignTriggerRange", &C::SignTriggerRange)
      .StaticField("SignHideDelay", &C::SignHideDelay)
      .StaticField("_MapUnitController", &C::_MapUnitController)
      .StaticField("MiniMapUnitItemTemp", &C::MiniMapUnitItemTemp)
      .Static("InitUnitController", &C::InitUnitController)
      .Static("OnUnitCreate", &C::OnUnitCreate)
      .Static("OnOtherUnitCreate", &C::OnOtherUnitCreate)
      .Static("CreatePreSign", &C::CreatePreSign)
      .Static("OnUnitDestroy", &C::OnUnitDestroy)
      .Static("OnSignCreate", &C::OnSignCreate)
      .Static("OnSignDestroy", &C::OnSignDestroy)
      .Static("OnSignFilterChange", &C::OnSignFilterChange)
      .Static("InitGenericBrushResourceID", &C::InitGenericBrushResourceID)
      .Static("InitMiniMapData", &C::InitMiniMapData)
      .Static("InitBigMapData", &C::InitBigMapData)
      .Static("GetBigMapViewCompent", &C::GetBigMapViewCompent)
      .Static("CalculateMaskMapCenterPos", &C::CalculateMaskMapCenterPos)
      .Static("InitCompassData", &C::InitCompassData)
      .Static("Clear", &C::Clear)
      .Method("OnBigMapUpdate", &C::OnBigMapUpdate);

  // FirstMapCount is the number of grid cells each way. The line and label controllers copy it
  // into MapLineCount when they start, while the cell labels also read it afresh as they fill the
  // window. A script that changes it should therefore do so before those controllers start, or the
  // two values will differ.
  lua::Class<MapController>("MapController")
      .Method("Init", &MapController::Init)
      .Static("GetMapAreaDes", &MapController::GetMapAreaDes)
      .Static("GetMapAreaX", &MapController::GetMapAreaX)
      .Static("GetMapAreaY", &MapController::GetMapAreaY)
      .StaticField("MapWidth", &MapController::MapWidth)
      .StaticField("MapHeight", &MapController::MapHeight)
      .StaticField("FirstMapCount", &MapController::FirstMapCount)
      .StaticField("TestLoadTime", &MapController::TestLoadTime)
      .StaticProperty(
          "Xnum",
          [] { return std::vector<std::string>(MapController::Xnum.begin(), MapController::Xnum.end()); })
      .StaticProperty("Ynum", [] {
        // Built anew on each read, as for Xnum: the script gets a copy, and editing it leaves the
        // C++ table as it was.
        return std::vector<std::string>(MapController::Ynum.begin(), MapController::Ynum.end());
      });

  // CurrentAngle can be read but not set from scripts; signs are added and removed on the class,
  // without an instance.
  lua::Class<CompassController>("CompassController")
      .Property("CurrentAngle", &CompassController::CurrentAngle)
      .Static("AddSignItem", &CompassController::AddSignItem)
      .Static("RemoveSignItem", &CompassController::RemoveSignItem);
}

void RegisterTimeAndSigns() {
  lua::Enum<E_AreaTime>("E_AreaTime", {{"AreaEmpty", E_AreaTime::AreaEmpty},
                                       {"AreaDay", E_AreaTime::AreaDay},
                                       {"AreaNight", E_AreaTime::AreaNight}});
  lua::Class<MapTimeController>("MapTimeController")
      .Method("Init", &MapTimeController::Init)
      .Method("ChangeTimeTest", &MapTimeController::ChangeTimeTest)
      .Method("AddTimeTypeChangeCallBack", &MapTimeController::AddTimeTypeChangeCallBack)
      .Method("SetAreaStartAndEndTime", &MapTimeController::SetAreaStartAndEndTime);

  using M = SignVisualManager;
  // Instance hands out an address, so scripts work on the manager itself and not on a copy. The
  // functions that add and remove visuals are static and do without it; registering or
  // unregistering a component goes through the instance.
  lua::Class<SignVisualManager>("SignVisualManager")
      .StaticProperty("Instance", [] { return &M::Instance(); })
      .Static("AddSignVisual", &M::AddSignVisual)
      .Static("RemoveSignVisual", &M::RemoveSignVisual)
      .Static("AddSignVisualByShow", &M::AddSignVisualByShow)
      .Static("RemoveSignVisualByShow", &M::RemoveSignVisualByShow)
      .Method("RegisterVisualComponent", &M::RegisterVisualComponent)
      .Method("UnRegisterVisualComponent", &M::UnRegisterVisualComponent);
  // Known by type alone: a script can hold one but finds no members on it here.
  lua::Class<SignVisualComponent>("SignVisualComponent");

  using Cross = CrossPosComponent;
  // The enum is nested in C++, but scripts see it under its bare name, so another enum registered
  // for them should not take the same name.
  lua::Enum<Cross::E_ComponentType>("E_ComponentType", {{"None", Cross::E_ComponentType::None},
                                                        {"Cube", Cross::E_ComponentType::Cube},
                                                        {"Ellipse", Cross::E_ComponentType::Ellipse}});
  // ComponentType has a setter, so assigning it from a script runs SetComponentType and does not
  // write a field directly. RemoveItem is wrapped to take an id and give nothing back.
  lua::Class<CrossPosComponent>("CrossPosComponent")
      .Property("ComponentType", &Cross::ComponentType, &Cross::SetComponentType)
      .Method("ChangeComponentType", &Cross::ChangeComponentType)
      .Method("UpdateTargetPos", &Cross::UpdateTargetPos)
      .Method("IsOutRange", &Cross::IsOutRange)
      .Method("RemoveItem", [](Cross& placer, const std::string& id) { placer.RemoveItem(id); })
      .Method("RemoveAll", &Cross::RemoveAll);
  using Sign = ArenaSceneSignComponent;
  lua::Class<ArenaSceneSignComponent>("ArenaSceneSignComponent")
      .Method("OnInitArenaSceneSign", &Sign::OnInitArenaSceneSign)
      .Method("SetOnUnitBindBreakageCallBack", &Sign::SetOnUnitBindBreakageCallBack)
      .Method("SetBindShowMinDis", &Sign::SetBindShowMinDis)
      .Method("BindArenaSceneSignByPos", &Sign::BindArenaSceneSignByPos)
      .Method("BindArenaSceneSignByUnit", &Sign::BindArenaSceneSignByUnit);
  lua::Class<ArenaScene3DUISignComponent>("ArenaScene3DUISignComponent")
      .Method("SetOnMaxShowDicCallBack", &ArenaScene3DUISignComponent::SetOnMaxShowDicCallBack);
  using Nav = ArenaSceneNavigationComponent;
  lua::Enum<Nav::NavigationEnum>("NavigationEnum", {{"None", Nav::NavigationEnum::None},
                                                    {"NavigationNorth", Nav::NavigationEnum::NavigationNorth},
                                                    {"NavigationSouth", Nav::NavigationEnum::NavigationSouth},
                                                    {"NavigationEast", Nav::NavigationEnum::NavigationEast},
                                                    {"NavigationWest", Nav::NavigationEnum::NavigationWest}});
  lua::Class<ArenaSceneNavigationComponent>("ArenaSceneNavigationComponent")
      .Method("BindNavigation", &Nav::BindNavigation)
      .Method("SetTargetPosValue", &Nav::SetTargetPosValue);
}

void RegisterBigMap() {
  using V = BigMapView;
  // ChangeMap is wrapped to take the isAdd flag alone. CurrentMapIconController is bound as a
  // field, so a script sees the handle as it is at that moment; the cell labels in C++ allow for
  // an empty one, and a script should too.
  lua::Class<BigMapView>("BigMapView")
      .Method("Init", &V::Init)
      .Method("OnMapScaleValueToSliderValue", &V::OnMapScaleValueToSliderValue)
      .Method("ChangeMap", [](V& view, bool isAdd) { view.ChangeMap(isAdd); })
      .Method("CalculateTouchToMapPos", &V::CalculateTouchToMapPos)
      .Method("CalculateUnitPosToCurrentMapPos", &V::CalculateUnitPosToCurrentMapPos)
      .Method("CalculateMapPosToCurrentUIPos", &V::CalculateMapPosToCurrentUIPos)
      .Method("GetMapItemScale", &V::GetMapItemScale)
      .Method("ResetMapPos", &V::ResetMapPos)
      .Method("MoveMapPos", &V::MoveMapPos)
      .Method("CalculateUITouchPosToMapPos", &V::CalculateUITouchPosToMapPos)
      .Method("CalculateUITouchPosToViewPos", &V::CalculateUITouchPosToViewPos)
      .Method("GetMapWidth", &V::GetMapWidth)
      .Method("GetMapHeight", &V::GetMapHeight)
      .Method("GetCurrentMapIndex", &V::GetCurrentMapIndex)
      .Method("GetMapLength", &V::GetMapLength)
      .Method("IsMaxCurrentMap", &V::IsMaxCurrentMap)
      .Method("IsMinCurrentMap", &V::IsMinCurrentMap)
      .Method("AddSliderValue", &V::AddSliderValue)
      .Method("MinusSliderValue", &V::MinusSliderValue)
      .Method("GetSliderValue", &V::GetSliderValue)
      .Method("GetCurrentMapScale", &V::GetCurrentMapScale)
      .Method("GetIsFirstMap", &V::GetIsFirstMap)
      .Method("GetCurMapInfo", &V::GetCurMapInfo)
      .Method("GetCurrentMapPos", &V::GetCurrentMapPos)
      .Method("OnMapMoveOrScale", &V::OnMapMoveOrScale)
      .Method("OnUpdateMapFog", &V::OnUpdateMapFog)
      .Method("GetSliderDrag", &V::GetSliderDrag)
      .Method("TweenTargetScale", &V::TweenTargetScale)
      .Method("PlayFogAnimation", &V::PlayFogAnimation)
      .Field("CurrentMapIconController", &V::CurrentMapIconController);
  lua::Class<BigMapOperationController>("BigMapOperationController");
  // Of this class scripts get showing, hiding and the list of keys. GetLoadMapKeys returns by
  // value, so the list is a snapshot that does not follow later loading.
  lua::Class<MapIconController>("MapIconController")
      .Method("SetMapShow", &MapIconController::SetMapShow)
      .Method("GetLoadMapKeys", &MapIconController::GetLoadMapKeys);
  // This class and the two below list no members, so scripts cannot show, hide or move the lines
  // and labels through these entries.
  lua::Class<MapLineController>("MapLineController");
  lua::Class<MapTextController>("MapTextController");
  lua::Class<MapSecondTextController>("MapSecondTextController");
}

}  // namespace

// Must run before a script uses one of these names. A new helper needs its call here, or its
// classes stay unknown to scripts.
void RegisterMap() {
  RegisterFog();
  RegisterMarkers();
  RegisterRegistry();
  RegisterBigMap();
  RegisterTimeAndSigns();
}

}  // namespace qx
