/*
 * Places, creates and destroys scene objects, and answers small questions about the screen, the
 * local hour, sorting layers and declared types. The getters that read a field by its name share
 * one path: FieldOr walks the object's fields and saves the matching value as Json, which the
 * getter converts to the type it returns.
 */
#include "core/game_util.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/graphics/ribbons.h"
#include "engine/math/random.h"
#include "engine/reflection/stored_fields.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr int kDawnHour = 6, kDuskHour = 18;

// The callback cannot end the walk, so of two fields with the same name the one visited last wins.
// A name that matches nothing gives the fallback.
Json FieldOr(const AnyRef& object, std::string_view name, Json fallback) {
  if (!object) ThrowMissingObject(object.address != nullptr);
  ForEachField(*object.type, object.address, [&](const Field& field, AnyValue value) {
    if (field.name == name) fallback = SaveValue(value);
  });
  return fallback;
}

}  // namespace

void GameUtil::AttachSceneObject(Handle<SceneObject> parent, Handle<SceneObject> node) {
  if (!parent || !node) return;
  node->SetParent(parent, Keep::World);
  // The scale is read after the change of parent, so it is the one that keeps the node's size in
  // the world; only place and turn are reset.
  node->SetLocalPose(kZero, kIdentity, node->LocalScale());
}

void GameUtil::AttachSceneObject(Handle<SceneObject> parent, Handle<SceneObject> node,
                                 const Vector3& local_position, const Vector3& local_scale) {
  if (!parent || !node) return;
  // The parent itself changes here, and its other children are resized with it.
  parent->SetLocalScale(kOne);
  node->SetParent(parent, Keep::Local);
  node->SetLocalPose(local_position, kIdentity, local_scale);
}

SceneObject& GameUtil::NewSceneObject(std::string name, const SceneObject& model) {
  SceneObject& node = SceneObject::Create(std::move(name), model.Parent());
  node.SetLocalPose(model.LocalPosition(), model.LocalRotation(), model.LocalScale());
  return node;
}

void GameUtil::CustomLines(Line& line, std::span<const Vector3> positions) {
  if (positions.size() > line.points.size()) throw Error("the line has only {} points", line.points.size());
  std::ranges::copy(positions, line.points.begin());
}

void GameUtil::DestroyImmediate(Handle<SceneObject> object) {
  if (object) object->Destroy();
}

Vector2 GameUtil::GetScreenSize() { return {Screen::Width(), Screen::Height()}; }

bool GameUtil::IsNight() {
  const int hour = Time::LocalCalendar().hour;
  // Night runs over midnight, hence two tests: 18 to 23 and 0 to 5 are night, 6 to 17 are day.
  return hour < kDawnHour || hour >= kDuskHour;
}

bool GameUtil::RandomBool(int left, int right, int value) {
  return Random::Shared().Range(left, right) == value;
}

std::span<const GameUtil::SortingLayer> GameUtil::SortLayers() {
  static const auto& _SortLayers = *new std::vector<SortingLayer>{{0, "Default"}};
  return _SortLayers;
}

int GameUtil::GetSortingLayer(int index) {
  const std::span<const SortingLayer> layers = SortLayers();
  return HasIndex(layers, index) ? layers[index].id : layers.front().id;
}

const TypeInfo* GameUtil::GetType(std::string_view name) {
  // Declared types are known without their namespace.
  const TypeInfo* type = TypeInfo::Named(name);
  // Without a dot, rfind gives npos, and adding one wraps to 0, so the whole name is looked up
  // again.
  return type ? type : TypeInfo::Named(name.substr(name.rfind('.') + 1));
}

bool GameUtil::IsSubClassOf(const TypeInfo& sub, const TypeInfo& parent) {
  // The first base is the class, and the others are interfaces.
  return &sub == &parent || (!sub.bases.empty() && IsSubClassOf(*sub.bases[0].type, parent));
}

int GameUtil::ReflectionGetInt(const AnyRef& object, std::string_view name) {
  return FieldOr(object, name, -1).AsInt();
}
float GameUtil::ReflectionGetFloat(const AnyRef& object, std::string_view name) {
  return FieldOr(object, name, -1).AsFloat();
}
std::string GameUtil::ReflectionGetString(const AnyRef& object, std::string_view name) {
  return FieldOr(object, name, "").AsString();
}
// Unlike the other getters, it gives false for a missing object instead of throwing.
bool GameUtil::ReflectionGetBool(const AnyRef& object, std::string_view name) {
  return object && FieldOr(object, name, false).AsBool();
}

}  // namespace qx
