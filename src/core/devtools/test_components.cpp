#include "core/devtools/test_components.h"

#include "core/devtools/actor.h"
#include "core/game_util.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(TestUI, Component) {}
QX_TYPE(FollowTransform, Component) { type.Field("m_FollowObj", &FollowTransform::m_FollowObj); }
QX_TYPE(CenterOfMassPositionSync, Component) {
  type.Field("FakeCenterOfMass", &CenterOfMassPositionSync::FakeCenterOfMass);
}
QX_TYPE(TestObb, Component) {}

namespace {

template <class Action>
void WithMainActor(Action action) {
  if (Actor* actor = MainActorController::Instance().GetActor()) action(*actor);
}

}  // namespace

void TestUI::OnClickAttack() {
  WithMainActor([](Actor& actor) { actor.DoAttack(); });
}
void TestUI::OnClickJump() {
  WithMainActor([](Actor& actor) { actor.DoJump(); });
}
void TestUI::OnClickSquat() {
  WithMainActor([](Actor& actor) { actor.DoSquat(); });
}
void TestUI::OnClickGrovel() {
  WithMainActor([](Actor& actor) { actor.DoGrovel(); });
}

void FollowTransform::Update() {
  if (!m_FollowObj) return;
  Object().SetPosition(m_FollowObj->Position());
  Object().SetRotation(m_FollowObj->Rotation());
}

void CenterOfMassPositionSync::LateUpdate() {
  if (FakeCenterOfMass) Object().SetPosition(FakeCenterOfMass->Position());
}

void TestObb::OnStart() {
  for (size_t i = 0; i < corners_.size(); ++i) {
    SceneObject& marker = MeshRenderer::Create(Mesh::Of(Primitive::Sphere), Material::Default()).Object();
    marker.SetName(fmt::format("OBB_{}", i));
    marker.SetLocalScale(Vector3(0.1f));
    corners_[i] = marker;
  }
  box_ = Object().GetComponent<BoxCollider>();
}

void TestObb::Update() {
  if (!box_) return;
  const GameUtil::BoxCorners corners =
      GameUtil::GetBoxCornorsByForward(Object().Position(), box_->Size(), Object().Forward(), Object().Up());
  for (size_t i = 0; i < corners.size(); ++i) {
    if (corners_[i]) corners_[i]->SetPosition(corners[i]);
  }
}

}  // namespace qx
