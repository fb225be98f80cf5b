/*
 * Runs queued actions one at a time, those of high priority first. ExecuteAction starts an action
 * and goes straight on if it completed while starting; otherwise it leaves ExecutorRunning set and
 * gives the action a link back, which a later Complete follows to ExecuteComplete to resume the
 * loop. Clear raises generation_, so that completions from before it no longer move the queue.
 * Empty actions complete by themselves after their handler and are recycled, while general ones
 * hold the queue until Complete is called or their timeout ends them.
 */
#include "resources/ordinal_executor.h"

#include "core/services/timer_task.h"
#include "engine/base/error.h"
#include "engine/base/log.h"

namespace qx {
namespace {

constexpr float kShortestTimeout = 1e-6f;  // Seconds.

}  // namespace

void OrdinalExecutorAction::Execute() {
  completed_ = false;
  // An action that cannot start must not hold the queue up for ever.
  if (!Guarded([this] { OnExecute(); })) Complete();
  if (completed_ || TimeoutDuration <= kShortestTimeout) return;
  // The timer shares ownership of the action, which therefore lives at least until the timer fires
  // or CancelTimer removes it.
  TimerId = TimerTask::NewBackgroundWorkTimer(TimeoutDuration, 1,
                                              [self = shared_from_this()](int) { self->ActionTimeout(); });
}

void OrdinalExecutorAction::ActionTimeout() {
  // The timer runs once and has just fired, so Complete must find nothing to remove.
  TimerId = -1;
  Guarded([this] { OnTimeout(); });
  Complete();
}

void OrdinalExecutorAction::CancelTimer() {
  if (TimerId >= 0) TimerTask::RemoveTimer(std::exchange(TimerId, -1));
}

void OrdinalExecutorAction::Complete() {
  // The timer may hold the last other reference to this action, and CancelTimer lets go of it.
  const auto self = weak_from_this().lock();
  completed_ = true;
  Stop();
  CancelTimer();
  const auto keep_alive = std::exchange(shared_executor_, nullptr);
  // Taking the link out keeps a second Complete from moving the queue again. While the action is
  // still inside Execute there is no link yet, and ExecuteAction reads completed_ instead.
  if (const Handle executor = std::exchange(executor_, nullptr)) executor->ExecuteComplete(generation_);
}

void OrdinalExecutorAction::Stop() {
  Stopped = true;
  OnStop();
}

// Prepares an action for another use: Complete leaves Stopped set, and with that set OnExecute
// would skip the handler.
void OrdinalExecutorAction::Reset() {
  executor_ = nullptr;
  shared_executor_ = nullptr;
  TimeoutDuration = 0;
  CancelTimer();
  Stopped = is_cacheable_ = false;
  OnReset();
}

void EmptyOrdinalExecutorAction::Init(OnExecuteEventHandler onExecute) {
  Reset();
  OnExecuteEvent = std::move(onExecute);
}

void EmptyOrdinalExecutorAction::OnExecute() {
  try {
    if (!Stopped) OnExecuteEvent();
  } catch (const std::exception& error) {
    const auto* traced = dynamic_cast<const Error*>(&error);
    Log::Error("OrdinalExecutor Exception:{} , StackTrace:{}", error.what(),
               traced ? traced->StackTrace() : "");
  }
  Complete();
}

std::string EmptyOrdinalExecutorAction::ToString() const {
  return fmt::format("EmptyOrdinalExecutorAction OnExecuteEvent = {}", fmt::ptr(OnExecuteEvent.GetTarget()));
}

// The handler gets the action itself, so that it can keep it and call Complete when its work is
// done.
void GeneralOrdinalExecutorAction::OnExecute() {
  if (!Stopped) OnExecuteEvent(std::static_pointer_cast<GeneralOrdinalExecutorAction>(shared_from_this()));
}

std::string GeneralOrdinalExecutorAction::ToString() const {
  return fmt::format("GeneralOrdinalExecutorAction OnExecuteEvent = {}",
                     fmt::ptr(OnExecuteEvent.GetTarget()));
}

// Switching off leaves the running action alone and keeps a new run from starting; switching on
// starts what waits.
void OrdinalExecutor::UpdateEnabled(bool isEnabled) {
  enabled_ = isEnabled;
  ExecuteAction();
}

void OrdinalExecutor::NewAction(Action action, bool isTop) {
  Queue(NormalPriorityActionList, std::move(action), isTop);
}

void OrdinalExecutor::NewActions(std::span<const Action> actions) {
  // All actions are queued before the first one starts, so what that one appends to this list
  // comes after them.
  for (const Action& action : actions) {
    if (action) NormalPriorityActionList.push_back(action);
  }
  ExecuteAction();
}

void OrdinalExecutor::NewHighPriorityAction(Action action, bool isTop) {
  Queue(HighPriorityActionList, std::move(action), isTop);
}

void OrdinalExecutor::NewEmptyAction(OnExecuteEventHandler onExecute, bool isTop) {
  NewAction(GetEmptyAction(std::move(onExecute)), isTop);
}

void OrdinalExecutor::NewEmptyHighPriorityAction(OnExecuteEventHandler onExecute, bool isTop) {
  NewHighPriorityAction(GetEmptyAction(std::move(onExecute)), isTop);
}

void OrdinalExecutor::Clear() {
  ExecutorRunning = false;
  // The running action has already left the lists and is not stopped here; with the new generation
  // the queue ignores its Complete.
  ++generation_;
  while (Action action = GetNextAction()) {
    action->Stop();
    CacheEmptyAction(std::move(action));
  }
}

void OrdinalExecutor::Queue(std::deque<Action>& list, Action action, bool isTop) {
  if (!action) return;
  isTop ? list.push_front(std::move(action)) : list.push_back(std::move(action));
  ExecuteAction();
}

// Actions that complete while they start are taken by this loop, so a long row of them needs no stack.
void OrdinalExecutor::ExecuteAction() {
  // An action that queues another while it starts ends up here and returns; the loop that is
  // already running takes the new one.
  if (!enabled_ || ExecutorRunning) return;
  ExecutorRunning = true;
  const Handle self(this);
  const uint64_t generation = generation_;
  while (Action action = GetNextAction()) {
    const bool is_empty = dynamic_cast<EmptyOrdinalExecutorAction*>(action.get());
    action->Execute();
    // After a Clear the queue belongs to whoever uses the executor next.
    if (!self || generation != generation_) return;
    // ExecutorRunning stays set on this way out, which holds the queue until the action completes.
    if (!action->completed_) {
      action->executor_ = self;
      action->shared_executor_ = weak_from_this().lock();
      action->generation_ = generation;
      return;
    }
    CacheEmptyAction(std::move(action));
    // A pause that an empty action asks for takes effect only at the next run.
    if (!enabled_ && !is_empty) break;
  }
  ExecutorRunning = false;
}

void OrdinalExecutor::ExecuteComplete(uint64_t generation) {
  // An action started in generation 3 that completes after a Clear reports 3 against 4 and is
  // ignored.
  if (generation != generation_) return;
  ExecutorRunning = false;
  ExecuteAction();
}

OrdinalExecutor::Action OrdinalExecutor::GetNextAction() {
  // The list is chosen anew for each action, so a high-priority one queued in the meantime goes
  // before the remaining normal ones.
  std::deque<Action>& list =
      HighPriorityActionList.empty() ? NormalPriorityActionList : HighPriorityActionList;
  if (list.empty()) return nullptr;
  Action action = std::move(list.front());
  list.pop_front();
  return action;
}

OrdinalExecutor::Action OrdinalExecutor::GetEmptyAction(OnExecuteEventHandler onExecute) {
  if (EmptyActionCacheList.empty())
    EmptyActionCacheList.push_back(std::make_shared<EmptyOrdinalExecutorAction>(nullptr));
  auto action = std::move(EmptyActionCacheList.back());
  EmptyActionCacheList.pop_back();
  action->Init(std::move(onExecute));
  // This must follow Init, whose Reset clears the flag.
  action->is_cacheable_ = true;
  return action;
}

void OrdinalExecutor::CacheEmptyAction(Action action) {
  // Clearing the flag lets an action enter the cache only once per use. GetEmptyAction sets it on
  // empty actions, which the cast relies on.
  if (std::exchange(action->is_cacheable_, false))
    EmptyActionCacheList.push_back(std::static_pointer_cast<EmptyOrdinalExecutorAction>(std::move(action)));
}

}  // namespace qx
