/*
 * Tells the local player which ladder trigger he stands in, and works out the line along which a
 * ladder is climbed. On start a ladder makes itself the owner of its triggers, through which a
 * climber can get from a trigger to the ladder. The climbing line is derived on request from the
 * object's transform, its box collider, Direction and Seperator, so it follows a ladder that is
 * moved.
 */
#include "movement/climb/ladder.h"

#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "movement/unit_access.h"
#include "units/kinds/local_charactor.h"
#include "units/visual/unit_maps.h"

namespace qx {
namespace {

// Null for a collider that belongs to no unit, to another kind of unit, or to a LocalCharactor
// that is not the local player. The triggers ignore all of these.
LocalCharactor* LocalPlayerOf(Collider& collider) {
  auto* player = dynamic_cast<LocalCharactor*>(UnitColliderMap::Instance().GetUnitByCollder(collider));
  return player && player->IsLocalPlayer() ? player : nullptr;
}

}  // namespace

QX_ENUM(LadderOperatorType, {"None", LadderOperatorType::None}, {"Ver", LadderOperatorType::Ver},
        {"Hor", LadderOperatorType::Hor}, {"Top", LadderOperatorType::Top},
        {"Bottom", LadderOperatorType::Bottom});

// The owner is not declared as a field, since Ladder::OnStart sets it at run time.
QX_TYPE(LadderAttachement, Component) {
  type.Field("MarkType", &LadderAttachement::MarkType)
      .Field("TransitionTime", &LadderAttachement::TransitionTime);
}
QX_TYPE(LadderTakeOn, LadderAttachement) {
  type.Field("DirOperType", &LadderTakeOn::DirOperType).Field("HeightOffset", &LadderTakeOn::HeightOffset);
}
QX_TYPE(LadderTakeOff, LadderAttachement) {
  type.Field("LocalTakeOffPos", &LadderTakeOff::LocalTakeOffPos).Field("OpType", &LadderTakeOff::OpType);
}
QX_TYPE(Ladder, Component) {
  type.Field("BottomTakeOn", &Ladder::BottomTakeOn)
      .Field("TopTakeOn", &Ladder::TopTakeOn)
      .Field("BottomTakeOff", &Ladder::BottomTakeOff)
      .Field("TopTakeOff", &Ladder::TopTakeOff)
      .Field("Direction", &Ladder::Direction)
      .Field("Seperator", &Ladder::Seperator);
}

void LadderTakeOn::OnTriggerEnter(Collider& other) {
  if (LocalCharactor* player = LocalPlayerOf(other)) player->OnLadderOnTriggerChange(this);
}

void LadderTakeOn::OnTriggerExit(Collider& other) {
  // Null means that he is in no take-on trigger now. It does not tell which one he left.
  if (LocalCharactor* player = LocalPlayerOf(other)) player->OnLadderOnTriggerChange(nullptr);
}

Vector3 LadderTakeOff::GetTakeOffPos() const { return Object().TransformPoint(LocalTakeOffPos); }

void LadderTakeOff::OnTriggerEnter(Collider& other) {
  if (LocalCharactor* player = LocalPlayerOf(other)) player->OnLadderOffTriggerChange(this);
}

void LadderTakeOff::OnTriggerExit(Collider& other) {
  if (LocalCharactor* player = LocalPlayerOf(other)) player->OnLadderOffTriggerChange(nullptr);
}

bool Ladder::IsValid() const { return Object().GetComponent<BoxCollider>() != nullptr; }

Vector3 Ladder::HalfSize() const {
  const Handle<BoxCollider> box = Object().GetComponent<BoxCollider>();
  // Zero without a box, which makes the top and bottom positions fall together with the centre.
  // With a box 4 m high and its centre at height 10, they are at 8 and 12.
  return box ? box->Size() / 2.0f : kZero;
}

// The rotation is applied to the forward axis as it lies in the world. With the default half turn,
// an object facing (0, 0, 1) has its climber's side towards (0, 0, -1).
Vector3 Ladder::GetLadderNormalDir() const { return Normalized(Euler(Direction) * Object().Forward()); }

Vector3 Ladder::GetLadderUpDir() const { return Normalized(Euler(Direction) * Object().Up()); }

Vector3 Ladder::GetCenterClimbPos() const {
  return Object().Position() + (IsValid() ? GetLadderNormalDir() * Seperator : kZero);
}

void Ladder::OnStart() {
  for (const Handle<LadderAttachement>& trigger : {BottomTakeOn, TopTakeOn, BottomTakeOff, TopTakeOff}) {
    // A ladder may lack some of its triggers, so empty handles are passed over. A missing box is
    // logged below, but the triggers are linked all the same.
    if (trigger) trigger->SetLadder(this);
  }
  if (!IsValid()) LogSubsystem::LogError("GF {} Error Ladder box collider is null ", Time::FrameCount());
}

}  // namespace qx
