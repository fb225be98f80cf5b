#include "core/devtools/actor.h"

#include "engine/animation/animator.h"
#include "engine/base/time.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Actor, Component) {
  type.Field("jumpSpeed", &Actor::jumpSpeed)
      .Field("MoveSpeed", &Actor::MoveSpeed)
      .Field("ShiftSpeed", &Actor::ShiftSpeed)
      .Field("RotateSpeed", &Actor::RotateSpeed);
}
QX_TYPE(ActorNew, Actor) {}

namespace {

bool Finished(Animator* animator, int layer, std::string_view state) {
  if (!animator || layer >= animator->LayerCount()) return false;
  const StateInfo info = animator->CurrentState(layer);
  return info.IsName(state) && info.normalized_time >= 1;
}

}  // namespace

void Actor::OnStart() {
  mCamera = Camera::Main();
  CurrentAnimator = Object().GetComponent<Animator>();
  FSM_ = std::make_unique<FSM>();
  BuildStates(*FSM_);
  MainActorController::Instance().SetMainActor(*this);
  offset = Object().Position() - (mCamera ? mCamera->Object().Position() : Vector3{});
}

void Actor::BuildStates(FSM& machine) {
  for (const LayerEnum layer : {LayerEnum::BaseLayer, LayerEnum::UpperLayer, LayerEnum::AttackLayer})
    machine.AddState(layer, std::make_shared<IdleState>());
  machine.AddState(LayerEnum::BaseLayer, std::make_shared<MoveState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<JumpState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<GrovelState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<SquatState>());
  machine.AddState(LayerEnum::AttackLayer, std::make_shared<AttackState>());
}

void Actor::Update() {
  if (FSM_) StepFrame();
}

void Actor::StepFrame() {
  PlayerMove();
  CheckActionComplete();
  CheckCollisionGround();
  CameraFollow();
}

void Actor::PlayerMove() {
  const bool w = Input::IsHeld(Key::W), a = Input::IsHeld(Key::A), s = Input::IsHeld(Key::S),
             d = Input::IsHeld(Key::D);
  // The first matching row wins; diagonals are not normalised.
  const struct {
    bool held;
    float dx, dz;
    float speed;
  } rows[] = {{w && a, -1, 1, ShiftSpeed}, {w && d, 1, 1, ShiftSpeed}, {s && a, -1, -1, ShiftSpeed},
              {s && d, 1, -1, ShiftSpeed}, {w, 0, 1, MoveSpeed},       {s, 0, -1, MoveSpeed},
              {a, -1, 0, ShiftSpeed},      {d, 1, 0, ShiftSpeed}};
  for (const auto& row : rows) {
    if (!row.held) continue;
    Object().SetPosition(Object().Position() + Vector3{row.dx, 0, row.dz} * row.speed * Time::Delta());
    return DoMoveKeys(row.dx, row.dz);
  }
  OnNoMoveKeys();
}

StateEnum Actor::Current(LayerEnum layer) const {
  IState* state = FSM_ ? FSM_->GetCurrentState(layer) : nullptr;
  return state ? state->GetState() : StateEnum::idle;
}

void Actor::Toggle(LayerEnum layer, StateEnum state) {
  if (!FSM_) return;
  const bool in_it = FSM_->GetCurrentState(layer) && Current(layer) == state;
  FSM_->ChangeState(layer, in_it ? StateEnum::idle : state);
}

void Actor::DoMove(float dx, float dy) {
  if (Animator* animator = GetAnimator()) animator->SetFloat("DirX", dx), animator->SetFloat("DirY", dy);
  if (FSM_) FSM_->ChangeState(LayerEnum::BaseLayer, StateEnum::move);
}

void Actor::DoIdle() {
  if (Animator* animator = GetAnimator()) animator->SetFloat("DirX", 0), animator->SetFloat("DirY", 0);
  if (FSM_) FSM_->ChangeState(LayerEnum::BaseLayer, StateEnum::idle);
}

void Actor::DoJump() {
  if (!FSM_) return;
  // Jumping while grovelling only stands up.
  const bool grovelling =
      FSM_->GetCurrentState(LayerEnum::UpperLayer) && Current(LayerEnum::UpperLayer) == StateEnum::grovel;
  IsJump = IsUp = !grovelling;
  FSM_->ChangeState(LayerEnum::UpperLayer, grovelling ? StateEnum::idle : StateEnum::jump);
}

void Actor::DoGrovel() { Toggle(LayerEnum::UpperLayer, StateEnum::grovel); }
void Actor::DoSquat() { Toggle(LayerEnum::UpperLayer, StateEnum::squat); }

void Actor::DoAttack() {
  if (FSM_) FSM_->ChangeState(LayerEnum::AttackLayer, StateEnum::attack);
}

void Actor::OnAttackComplete() {
  if (FSM_) FSM_->ChangeState(LayerEnum::AttackLayer, StateEnum::idle);
}

void Actor::OnJumpComplete() {
  if (FSM_) FSM_->ChangeState(LayerEnum::UpperLayer, StateEnum::idle);
}

void Actor::CheckActionComplete() {
  if (Finished(GetAnimator(), 2, "Attack")) OnAttackComplete();
}

void Actor::CheckCollisionGround() {
  if (!IsJump) return;
  Vector3 position = Object().Position();
  if (IsUp) {
    position.y += jumpSpeed;
    if (position.y > 1.5f) IsUp = false;
    return Object().SetPosition(position);
  }
  position.y -= jumpSpeed;
  Object().SetPosition(position);
  if (position.y <= 0.5f) {
    IsJump = false;
    OnJumpComplete();
  }
}

void Actor::CheckActorRotation() {
  if (!Input::IsMouseHeld(1)) return;
  const Vector2 mouse = Input::MousePosition();
  const float degrees = -(mouse.x - StartPosition.x) * RotateSpeed;
  Object().SetRotation(AngleAxis(degrees, kUp) * Object().Rotation());
  StartPosition = {mouse.x, mouse.y, 0};
}

void ActorNew::BuildStates(FSM& machine) {
  machine.AddState(LayerEnum::BaseLayer, std::make_shared<IdleState>());
  machine.AddState(LayerEnum::BaseLayer, std::make_shared<MoveState>());
  machine.AddState(LayerEnum::BaseLayer, std::make_shared<JumpState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<IdleState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<AttackState>());
  machine.AddState(LayerEnum::UpperLayer, std::make_shared<MoveJumpState>());
}

void ActorNew::StepFrame() {
  PlayerMove();
  CheckActionComplete();
  CameraFollow();
}

void ActorNew::DoMoveKeys(float dx, float dy) {
  if (Animator* animator = GetAnimator()) animator->SetFloat("DirX", dx), animator->SetFloat("DirY", dy);
  if (!IsJump && FSM_) FSM_->ChangeState(LayerEnum::BaseLayer, StateEnum::move);
}

void ActorNew::DoMoveEnd() {
  // The machine stays in move until the stop animation has played.
  if (Animator* animator = GetAnimator()) animator->SetBool("HasMove", false);
}

void ActorNew::DoIdle() {
  if (!FSM_ || !FSM_->GetCurrentState(LayerEnum::BaseLayer) ||
      Current(LayerEnum::BaseLayer) != StateEnum::move)
    return;
  Actor::DoIdle();
}

void ActorNew::DoJump() {
  if (!FSM_ ||
      (FSM_->GetCurrentState(LayerEnum::BaseLayer) && Current(LayerEnum::BaseLayer) == StateEnum::jump))
    return;
  IsJump = true;
  FSM_->ChangeState(LayerEnum::BaseLayer, StateEnum::jump);
}

void ActorNew::DoAttack() {
  if (FSM_) FSM_->ChangeState(LayerEnum::UpperLayer, StateEnum::attack);
}

void ActorNew::OnAttackComplete() {
  if (FSM_) FSM_->ChangeState(LayerEnum::UpperLayer, StateEnum::idle);
}

void ActorNew::OnJumpComplete(StateEnum state) {
  IsJump = false;
  if (FSM_) FSM_->ChangeState(LayerEnum::BaseLayer, state);
}

void ActorNew::CheckActionComplete() {
  Animator* animator = GetAnimator();
  if (Finished(animator, 1, "FemaleA_1H_SlowR")) OnAttackComplete();
  if (Finished(animator, 0, "FemaleA_Jump_Origin") || Finished(animator, 0, "FemaleA_JumpRun_Stand"))
    OnJumpComplete(StateEnum::idle);
  if (Finished(animator, 0, "FemaleA_JumpRun_Run")) OnJumpComplete(StateEnum::move);
  if (Finished(animator, 0, "run_stop_BlendTree")) DoIdle();
}

}  // namespace qx
