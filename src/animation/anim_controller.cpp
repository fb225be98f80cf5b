#include "animation/anim_controller.h"

#include "animation/update_order.h"
#include "engine/base/log.h"
#include "engine/base/prefetch.h"
#include "movement/common/common_move_controller.h"
#include "units/state/actor_property.h"
#include "units/unit_base.h"

namespace qx {

namespace {

auto& update_order = *new UpdateOrder<AnimController>;

}  // namespace

AnimController::~AnimController() { update_order.Forget(this, order_places_); }

IAnimControlInterface& AnimController::ControlOf(UnitBase& unit) {
  const AnimController* controller = unit.GetController<AnimController>();
  return controller && controller->m_rAnimCtrl ? *controller->m_rAnimCtrl
                                               : EmptyAnimControlInterface::Shared();
}

IAnimParamModifier* AnimController::ModifierOf(UnitBase& unit) {
  const AnimController* controller = unit.GetController<AnimController>();
  return controller ? controller->AnimModifier() : nullptr;
}

void AnimController::AttachAnimInterface(IAnimControlInterface* control, IAnimParamModifier* modifier,
                                         IIkInterface* ik, IUnitMoveAnimAdepter* adapter) {
  if (!control) return Log::Error("Error AttachAnimInterface Invalid _rAnimCtrlInterface is null");
  if (!modifier) Log::Error("Error AttachAnimInterface Invalid _rAnimModifier is null");
  m_rAnimCtrl = control;
  m_rAnimModifier = modifier;
  m_rIKInterface = ik;
  m_rAnimMoveAdept = adapter;
  has_smoothers_ = true;
  m_rAnimParamSmootherMgr.Reset();
  m_rAnimParamSmootherMgr.Init(modifier);
  if (adapter) adapter->Init(Owner(), control, modifier, AnimParamSmootherMgr());
}

void AnimController::OnInit() {
  SetActive(true);
  WatchMoveState();
}

void AnimController::WatchMoveState() {
  if (ActorState* move = Owner() ? Owner()->GetUnitState(StateType::MoveState) : nullptr)
    move->AddStateStateOnChangedCallback({this, &AnimController::OnMoveStateChange});
}

void AnimController::FetchModifierLines() const {
  m_rAnimModifier.Prefetch();
  for (const void* line : modifier_lines_) Prefetch(line);
}

void AnimController::Update(int) {
  // The step begins with a call to the adapter, which lies apart in the heap and writes parameters through
  // the modifier at once, which it finds one pointer after another, and which is where it was in the last
  // step unless the unit has changed since; a line that has moved is fetched in vain, nothing more. So the
  // controllers that come next in the pass, as they came in the last frame, have their own lines that lead
  // there fetched two steps ahead, and the adapter's and the modifier's one step ahead; only the first in
  // the pass, or one that has moved in it, waits for its own.
  const size_t at = update_order.Enter(this, order_places_);
  if (const AnimController* later = update_order.Ahead(at, 2)) {
    const auto* first = reinterpret_cast<const char*>(&later->order_places_);
    Prefetch(first, reinterpret_cast<const char*>(&later->modifier_lines_ + 1) - first);
  }
  if (const AnimController* next = update_order.Ahead(at, 1)) {
    next->m_rAnimMoveAdept.Prefetch();
    next->FetchModifierLines();
  }
  // The smoothers are read only once the adapter has run, which takes long enough for them to arrive
  // meanwhile, rather than line after line as the pass reaches them.
  Prefetch(this, sizeof(*this));
  FetchModifierLines();
  if (m_rAnimMoveAdept) m_rAnimMoveAdept->Update();
  if (has_smoothers_) m_rAnimParamSmootherMgr.UpdateParamSmoothers();
  if (const IAnimParamModifier* modifier = m_rAnimModifier.Get()) {
    modifier->ListHotLines(modifier_lines_);
  } else {
    modifier_lines_ = {};
  }
}

void AnimController::Reset() {
  if (m_rAnimMoveAdept) m_rAnimMoveAdept->Reset();
  if (has_smoothers_) m_rAnimParamSmootherMgr.Reset();
  if (ActorState* move = Owner() ? Owner()->FindUnitState(StateType::MoveState) : nullptr)
    move->RemoveStateStateOnChangedCallback({this, &AnimController::OnMoveStateChange});
}

// The model and the adapter go on to other units.
void AnimController::OnRecycle() {
  m_rAnimCtrl = nullptr;
  m_rAnimModifier = nullptr;
  m_rIKInterface = nullptr;
  m_rAnimMoveAdept = nullptr;
  if (has_smoothers_) m_rAnimParamSmootherMgr.Init(nullptr);
}

void AnimController::OnMoveStateChange(ActorState&, int flag, bool on) {
  if (flag != static_cast<int>(MoveStateType::Swiming) || !m_rAnimCtrl) return;
  on ? m_rAnimCtrl->StartSwim() : m_rAnimCtrl->EndSwim();
}

Vector2 AnimController::GetAnimMoveDir() const {
  using enum MoveStateType;
  UnitBase* unit = Owner();
  const ActorProperty* properties = unit ? unit->GetActorProperty() : nullptr;
  if (!properties) return {};
  const auto sign = [&](MoveStateType positive, MoveStateType negative) {
    return unit->HasState(positive) ? 1 : unit->HasState(negative) ? -1 : 0;
  };
  Vector2Int gears(sign(ShiftRight, ShiftLeft) * properties->GetActorPropertyI(ActPropDef::ShiftGear),
                   sign(Foward, Back) * properties->GetActorPropertyI(ActPropDef::MoveGear));

  // An order tells the direction before the unit has made a step.
  if (auto* mover = unit->GetController<CommonMoveController>()) {
    const MoveData& record = *mover->GetCurrentDataRecord();
    const int ahead =
        record.HasOrder(ControlEvent::ForwardBegin) - record.HasOrder(ControlEvent::BackwardBegin);
    const int right =
        record.HasOrder(ControlEvent::ShiftRightBegin) - record.HasOrder(ControlEvent::ShiftLeftBegin);
    if (ahead != 0) gears.y = ahead * static_cast<int>(record.MoveGear());
    if (right != 0) gears.x = right * static_cast<int>(record.ShiftGear());
  }
  return Normalized(Vector2(gears));
}

}  // namespace qx
