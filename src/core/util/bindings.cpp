/*
 * Exposes scene object, game and text helpers to Lua as three modules. BindCoreHelpers is the
 * entry point and registers them one after the other. Most functions are bound directly, while
 * small lambdas stand in where an argument is optional, an overload has to be picked or a type
 * converted.
 */
#include "core/game_util.h"
#include "core/scene_object_helper.h"
#include "core/util/string_helper.h"
#include "engine/canvas/canvas.h"
#include "engine/lua/binder.h"

namespace qx {
namespace {

using Helper = SceneObjectHelper;
using Object = Handle<SceneObject>;

void BindSceneObjectHelper() {
  // The strings are the names that scripts call, so changing one, odd spelling included, breaks
  // the scripts that use it. A name registered twice is an overload: GetComponent takes a root and
  // a type, with or without a name between them, and InstantiateObject takes one object or two.
  // The explicit function types on InstantiateObject tell the compiler which C++ overload is
  // meant.
  lua::Module("SceneObjectHelper")
      .Static("AddComponent",
              [](Object object, const TypeInfo* type, std::optional<bool> single) {
                // A script may leave out the last argument, which then counts as true.
                return Helper::AddComponent(object, type, single.value_or(true));
              })
      .Static("GetComponent",
              [](Object root, const TypeInfo& type) { return Helper::GetComponent(root, type); })
      .Static("GetComponent", [](Object root, std::string_view name,
                                 const TypeInfo& type) { return Helper::GetComponent(root, name, type); })
      .Static("GetComponents",
              [](Object root, const TypeInfo& type) { return Helper::GetComponents(root, type); })
      .Static<Object (*)(Object)>("InstantiateObject", Helper::InstantiateObject)
      .Static<Object (*)(Object, Object)>("InstantiateObject", Helper::InstantiateObject)
      .Static("SetUIActiveByLayer", Helper::SetUIActiveByLayer)
      .Static("SetUICanvasOrder", Helper::SetUICanvasOrder)
      .Static("GetThisComponent", Helper::GetThisComponent)
      .Static("GetComponentInParent", Helper::GetComponentInParent)
      .Static("GetSceneObject", Helper::GetSceneObject)
      .Static("GetSceneObjects", Helper::GetSceneObjects)
      .Static("FindHierarchyComponent", Helper::FindHierarchyComponent)
      .Static("FinHierarchySceneObject", Helper::FinHierarchySceneObject)
      .Static("FindChild", Helper::FindChild)
      .Static("FindChilds", Helper::FindChilds)
      .Static("SetSceneObjectActive", Helper::SetSceneObjectActive)
      .Static("SetSceneObjectLayer", Helper::SetSceneObjectLayer)
      .Static("SetSceneObjParent", Helper::SetSceneObjParent)
      .Static("GetObjectWorldPosition", Helper::GetObjectWorldPosition)
      .Static("GetObjectLocalPosition", Helper::GetObjectLocalPosition)
      .Static("Object2RelativeObject1Offset", Helper::Object2RelativeObject1Offset)
      .Static("SetAsFirstSibling", Helper::SetAsFirstSibling)
      .Static("SetAsLastSibling", Helper::SetAsLastSibling)
      .Static("ObjRecyclable", Helper::ObjRecyclable)
      .Static("CheckRecyclable", Helper::CheckRecyclable)
      .Static("Destroy", Helper::Destroy);
}

void BindGameUtil() {
  // Scripts get a selection of GameUtil; a function that is not listed here can't be reached
  // through this module.
  lua::Module("GameUtil")
      .Static("GetVectorAngle",
              [](Vector3 v, std::optional<bool> use_y) {
                // Without the flag the heading is measured on the ground plane: (3, 4, 3) gives 45
                // degrees, but about 59 with use_y, because the height then lengthens the vector.
                return GameUtil::GetVectorAngle(v, use_y.value_or(false));
              })
      .Static<void (*)(Object, Object)>("AttachSceneObject", GameUtil::AttachSceneObject)
      .Static("GetLineAngle", GameUtil::GetLineAngle)
      .Static("GetAngleVector", GameUtil::GetAngleVector)
      .Static("DistanceWithoutY", GameUtil::DistanceWithoutY)
      .Static("GetTimeStr", GameUtil::GetTimeStr)
      .Static("GetCDStr", GameUtil::GetCDStr)
      .Static("GetProcessingStr", GameUtil::GetProcessingStr)
      .Static("GetStringLength", GameUtil::GetStringLength)
      .Static("GetScreenSize", GameUtil::GetScreenSize)
      .Static("IsNight", GameUtil::IsNight);
}

}  // namespace

// Has to run before a script uses one of these modules.
void BindCoreHelpers() {
  BindSceneObjectHelper();
  BindGameUtil();
  // Decoding takes bytes, so the lambda views the script's string as such; encoding needs no
  // adapter.
  lua::Module("TextEncoder")
      .Static("UTF8Decode", [](std::string_view bytes) { return TextEncoder::UTF8Decode(AsBytes(bytes)); })
      .Static("UTF8Encode", TextEncoder::UTF8Encode);
}

}  // namespace qx
