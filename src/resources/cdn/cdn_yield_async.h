#pragma once

#include <memory>

#include "engine/scene/routine.h"
#include "resources/cdn/cdn_error.h"

namespace qx {

class CDNYieldAsyncBase;

// What a routine awaits to wait for an updater operation: `co_await operation.YieldAsyncOp();` goes on once
// the owner is done, or gone.
template <class T = CDNYieldAsyncBase>
class CDNYieldAsyncOperation : public std::enable_shared_from_this<CDNYieldAsyncOperation<T>> {
 public:
  explicit CDNYieldAsyncOperation(T* owner) : Owner(owner) {}

  bool KeepWaiting() const { return Owner && !Owner->IsDone; }
  operator WaitUntil() const {
    return {[self = this->shared_from_this()] { return !self->KeepWaiting(); }};
  }

  // Cleared when the owner is destroyed.
  T* Owner;
};

// An updater operation that runs over frames and can be waited on.
class CDNYieldAsyncBase {
 public:
  CDNYieldAsyncBase() { Init(); }
  virtual ~CDNYieldAsyncBase() {
    if (yield_) yield_->Owner = nullptr;
  }
  CDNYieldAsyncBase(const CDNYieldAsyncBase&) = delete;
  CDNYieldAsyncBase& operator=(const CDNYieldAsyncBase&) = delete;

  virtual void Init() {
    m_Progress = 0;
    IsDone = false;
  }
  // From 0 to 1.
  float Progress() const { return m_Progress; }
  // Made on first use.
  CDNYieldAsyncOperation<>& YieldAsyncOp() {
    if (!yield_) yield_ = std::make_shared<CDNYieldAsyncOperation<>>(this);
    return *yield_;
  }

  bool IsDone = false;
  CDNError Error;

 protected:
  float m_Progress = 0;

 private:
  std::shared_ptr<CDNYieldAsyncOperation<>> yield_;
};

}  // namespace qx
