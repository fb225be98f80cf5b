// Components with which templates animate themselves. Only content names them. Speeds are degrees a second.
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

// A flip-book on the emission texture of a shared material, and so on everything that shares it.
struct EmissionSwitcher : Component {
  void Update() override {
    if (!Render || Textures.empty() || (UpdateTime += Time::Delta()) <= 1 / FramePreSecond) return;
    UpdateTime = 0;
    TextureIndex = (TextureIndex + 1) % Textures.size();
    if (const Ref<Material> material = Render->SharedMaterial())
      material->SetTexture(NameHash("_EmissionMap"), Textures[TextureIndex]);
  }

  std::vector<Ref<Texture>> Textures;
  float FramePreSecond = 30;
  Handle<Renderer> Render;
  float UpdateTime = 0;
  size_t TextureIndex = 0;
};

QX_TYPE(EmissionSwitcher, Component) {
  type.Field("Textures", &EmissionSwitcher::Textures)
      .Field("FramePreSecond", &EmissionSwitcher::FramePreSecond);
  type.Field("Render", &EmissionSwitcher::Render);
}

// About the world's up axis.
struct SelfRotate : Component {
  void Update() override {
    Object().SetRotation(AngleAxis(speed * Time::Delta(), kUp) * Object().Rotation());
  }

  float speed = 10;
};

QX_TYPE(SelfRotate, Component) { type.Field("speed", &SelfRotate::speed); }

// About one of the world's axes.
struct SelfRotate_paifeng : Component {
  enum class RoateType { x, y, z };

  void Update() override {
    const Vector3 axes[] = {kLeft, kUp, kBack};
    if (!HasIndex(axes, static_cast<int>(axis))) return;
    Object().SetRotation(AngleAxis(speed * Time::Delta(), axes[static_cast<int>(axis)]) *
                         Object().Rotation());
  }

  RoateType axis = RoateType::x;
  float speed = 10;
};

QX_ENUM(SelfRotate_paifeng::RoateType, {"x", SelfRotate_paifeng::RoateType::x},
        {"y", SelfRotate_paifeng::RoateType::y}, {"z", SelfRotate_paifeng::RoateType::z});

// In content, "type" already names the component's class.
QX_TYPE(SelfRotate_paifeng, Component) {
  type.Field("axis", &SelfRotate_paifeng::axis).Field("speed", &SelfRotate_paifeng::speed);
}

// Turns several objects alike, about an axis of their own.
struct ObjectRotateAnimation : Component {
  void OnStart() override {
    if (!SceneObjects.empty() && SceneObjects[0]) CurrentRot = SceneObjects[0]->LocalRotation();
  }
  void Update() override {
    CurrentRot = Normalized(CurrentRot * AngleAxis(RotateSpeed * Time::Delta(), RotateAxis));
    for (const Handle<SceneObject>& object : SceneObjects) {
      if (object && object->IsActiveInHierarchy()) object->SetLocalRotation(CurrentRot);
    }
  }

  Vector3 RotateAxis = kUp;
  float RotateSpeed = 5;
  std::vector<Handle<SceneObject>> SceneObjects;
  Quaternion CurrentRot;
};

QX_TYPE(ObjectRotateAnimation, Component) {
  type.Field("RotateAxis", &ObjectRotateAnimation::RotateAxis)
      .Field("RotateSpeed", &ObjectRotateAnimation::RotateSpeed);
  type.Field("SceneObjects", &ObjectRotateAnimation::SceneObjects);
}

// Holds an effect at fixed Euler angles, whatever its parent does.
struct ParticlAxisLock : Component {
  void Update() override { Object().SetEulerAngles(Rotation); }

  Vector3 Rotation;
};

QX_TYPE(ParticlAxisLock, Component) { type.Field("Rotation", &ParticlAxisLock::Rotation); }

}  // namespace qx
