#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/base/block_pool.h"
#include "engine/base/handle.h"

namespace qx {

// What two callbacks must share to be equal.
struct CallbackIdentity {
  uint64_t target = 0;
  std::array<char, 2 * sizeof(void*)> function{};

  template <class Function>
  static CallbackIdentity Of(uint64_t target, Function function) {
    CallbackIdentity identity{target};
    static_assert(sizeof function <= sizeof identity.function);
    std::memcpy(identity.function.data(), &function, sizeof function);
    return identity;
  }
  bool operator==(const CallbackIdentity&) const = default;
};

template <class Signature>
class Callback;

// A stored callable that can be compared, and that is harmless once its target is gone.
//
//   Callback<void(int)> a = {this, &Door::Open};        // `this` is Tracked, or shared; held weakly
//   Callback<void(int)> b = &FreeFunction;
//   Callback<void(int)> c = [door = Handle(this)](int) { if (door) ... };   // equal only to its copies
//
// Calling an empty or expired callback does nothing and gives a default result. Making one allocates once;
// copying and calling do not.
template <class Result, class... Args>
class Callback<Result(Args...)> {
 public:
  struct Target {
    virtual ~Target() = default;
    virtual Result Call(Args... args) = 0;
    virtual bool IsAlive() const { return true; }
    CallbackIdentity identity = CallbackIdentity::Of(0, this);
  };

  Callback() = default;
  Callback(std::nullptr_t) {}
  explicit Callback(std::shared_ptr<Target> target) : target_(std::move(target)) {}

  template <class F>
  requires(!std::is_same_v<F, Callback> && std::is_invocable_r_v<Result, F&, Args...>) Callback(F function)
      : target_(std::make_shared<Plain<F>>(std::move(function))) {}

  // The same as from `function`, with the target in a block of the pool, for the callbacks that are made by
  // the hundred in a frame, such as those of loads.
  template <class F>
  requires std::is_invocable_r_v<Result, F&, Args...>
  static Callback Pooled(F function) {
    return Callback(std::shared_ptr<Target>(MakePooled<Plain<F>>(std::move(function))));
  }

  template <class T, class Method>
  requires std::is_member_function_pointer_v<Method> Callback(T* object, Method method) {
    if constexpr (std::is_base_of_v<Tracked, T>) {
      Bind(Handle<T>(object), object->Life().Serial(), method);
    } else {
      *this = Callback(std::shared_ptr<T>(object->shared_from_this(), object), method);
    }
  }
  template <class T, class Method>
  Callback(const Handle<T>& object, Method method) {
    Bind(object, object.Life().Serial(), method);
  }
  template <class T, class Method>
  Callback(const std::shared_ptr<T>& object, Method method) {
    Bind(std::weak_ptr<T>(object), reinterpret_cast<uintptr_t>(object.get()), method);
  }

  // The same as `{object, method}`, with the target in a block of the pool, for the callbacks that a task
  // makes each time it runs: once the pool is warm, making one allocates nothing.
  template <class T, class Method>
  requires std::is_member_function_pointer_v<Method>
  static Callback Pooled(T* object, Method method) {
    Callback callback;
    if constexpr (std::is_base_of_v<Tracked, T>) {
      callback.Bind<true>(Handle<T>(object), object->Life().Serial(), method);
    } else {
      callback.Bind<true>(std::weak_ptr<T>(std::shared_ptr<T>(object->shared_from_this(), object)),
                          reinterpret_cast<uintptr_t>(object), method);
    }
    return callback;
  }

  explicit operator bool() const { return target_ && target_->IsAlive(); }

  Result operator()(Args... args) const {
    // The call may overwrite or destroy this very callback.
    const std::shared_ptr<Target> target = target_;
    if (!target) return Result();
    return target->Call(std::forward<Args>(args)...);
  }

  bool operator==(const Callback& other) const {
    if (!target_ || !other.target_) return target_ == other.target_;
    return target_->identity == other.target_->identity;
  }

  const Target* GetTarget() const { return target_.get(); }

 private:
  template <class F>
  struct Plain final : Target {
    explicit Plain(F f) : function(std::move(f)) {
      if constexpr (std::is_pointer_v<F>) this->identity = CallbackIdentity::Of(0, function);
    }
    Result Call(Args... args) override { return static_cast<Result>(function(std::forward<Args>(args)...)); }
    F function;
  };

  template <class T>
  static T* Lock(const Handle<T>& object) {
    return object.Get();
  }
  template <class T>
  static std::shared_ptr<T> Lock(const std::weak_ptr<T>& object) {
    return object.lock();
  }

  template <class Weak, class Method>
  struct Bound final : Target {
    Bound(Weak o, Method m) : object(std::move(o)), method(m) {}
    Result Call(Args... args) override {
      const auto locked = Lock(object);
      if (!locked) return Result();
      return static_cast<Result>(((*locked).*method)(std::forward<Args>(args)...));
    }
    bool IsAlive() const override { return Lock(object) != nullptr; }
    Weak object;
    Method method;
  };

  template <bool kPooled = false, class Weak, class Method>
  void Bind(Weak object, uint64_t id, Method method) {
    // One allocation holds both the target and its count.
    if constexpr (kPooled) {
      target_ = MakePooled<Bound<Weak, Method>>(std::move(object), method);
    } else {
      target_ = std::make_shared<Bound<Weak, Method>>(std::move(object), method);
    }
    target_->identity = CallbackIdentity::Of(id, method);
  }

  std::shared_ptr<Target> target_;
};

}  // namespace qx
