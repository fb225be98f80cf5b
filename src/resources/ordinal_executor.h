#pragma once

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/callback.h"

namespace qx {

class OrdinalExecutor;

// Work that holds its executor's queue up until it calls Complete. The executor lets go of an action when it
// starts it, so whatever will complete it later must hold shared_from_this().
class OrdinalExecutorAction : public std::enable_shared_from_this<OrdinalExecutorAction> {
 public:
  virtual ~OrdinalExecutorAction() = default;
  virtual std::string ToString() const { return "OrdinalExecutorAction"; }

  // The executor hears of it once, however often it is called.
  void Complete();
  // Does not tell the executor.
  void Stop();
  void Reset();
  bool IsStopped() const { return Stopped; }

  // In real seconds from its start; 0 or less is no limit.
  void SetTimeoutDuration(float seconds) { TimeoutDuration = seconds; }
  float GetTimeoutDuration() const { return TimeoutDuration; }

 protected:
  virtual void OnReset() {}
  virtual void OnStop() {}
  virtual void OnExecute() {}
  virtual void OnTimeout() {}

  bool Stopped = false;

 private:
  friend OrdinalExecutor;
  void Execute();
  void ActionTimeout();
  void CancelTimer();

  float TimeoutDuration = 0;
  int TimerId = -1;
  bool completed_ = false;
  bool is_cacheable_ = false;

  // Who waits for it. An executor that is shared, as those of scripts are, lives until its queue is done.
  Handle<OrdinalExecutor> executor_;
  std::shared_ptr<OrdinalExecutor> shared_executor_;
  uint64_t generation_ = 0;
};

// A call that is over when it returns. What it needs, it captures.
class EmptyOrdinalExecutorAction : public OrdinalExecutorAction {
 public:
  using OnExecuteEventHandler = Callback<void()>;

  explicit EmptyOrdinalExecutorAction(OnExecuteEventHandler onExecute)
      : OnExecuteEvent(std::move(onExecute)) {}
  void Init(OnExecuteEventHandler onExecute);
  std::string ToString() const override;

 private:
  void OnReset() override { OnExecuteEvent = nullptr; }
  void OnStop() override { OnExecuteEvent = nullptr; }
  void OnExecute() override;

  OnExecuteEventHandler OnExecuteEvent;
};

// A call that starts some work, which later calls ActionComplete.
class GeneralOrdinalExecutorAction : public OrdinalExecutorAction {
 public:
  using OnExecuteEventHandler = Callback<void(const std::shared_ptr<GeneralOrdinalExecutorAction>&)>;

  explicit GeneralOrdinalExecutorAction(OnExecuteEventHandler onExecute)
      : OnExecuteEvent(std::move(onExecute)) {}
  void ActionComplete() { Complete(); }
  std::string ToString() const override;

 private:
  void OnExecute() override;

  OnExecuteEventHandler OnExecuteEvent;
};

// Starts one owner's actions one at a time, the high-priority ones first. On an idle, enabled executor an
// action starts inside the call that queues it. Actions may queue more, and pause, clear or destroy it.
class OrdinalExecutor : public Tracked, public std::enable_shared_from_this<OrdinalExecutor> {
 public:
  using Action = std::shared_ptr<OrdinalExecutorAction>;
  using OnExecuteEventHandler = EmptyOrdinalExecutorAction::OnExecuteEventHandler;

  bool IsEnabled() const { return enabled_; }
  void UpdateEnabled(bool isEnabled);
  // An action that is queued now would start at once.
  bool IsIdle() const { return enabled_ && !ExecutorRunning; }

  // With `isTop` it goes to the head of its list.
  void NewAction(Action action, bool isTop = false);
  void NewActions(std::span<const Action> actions);
  void NewHighPriorityAction(Action action, bool isTop = false);
  void NewEmptyAction(OnExecuteEventHandler onExecute, bool isTop = false);
  void NewEmptyHighPriorityAction(OnExecuteEventHandler onExecute, bool isTop = false);

  template <class Call, class Context>
  void NewContextEmptyAction(Call onExecute, Context context) {
    NewEmptyAction([onExecute, context = std::move(context)]() mutable { onExecute(context); });
  }
  template <class Call, class Context>
  void NewContextEmptyHighPriorityAction(Call onExecute, Context context) {
    NewEmptyHighPriorityAction([onExecute, context = std::move(context)]() mutable { onExecute(context); });
  }

  // Drops what is queued. The action in flight still delivers its result, but no longer holds the queue up
  // or advances it.
  void Clear();

 private:
  friend OrdinalExecutorAction;
  void Queue(std::deque<Action>& list, Action action, bool isTop);
  void ExecuteAction();
  void ExecuteComplete(uint64_t generation);
  Action GetNextAction();
  Action GetEmptyAction(OnExecuteEventHandler onExecute);
  void CacheEmptyAction(Action action);

  bool enabled_ = true;
  bool ExecutorRunning = false;
  uint64_t generation_ = 0;  // Counts the calls of Clear.
  std::deque<Action> HighPriorityActionList, NormalPriorityActionList;
  std::vector<std::shared_ptr<EmptyOrdinalExecutorAction>> EmptyActionCacheList;
};

}  // namespace qx
