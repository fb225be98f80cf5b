#pragma once

#include <type_traits>
#include <utility>

namespace qx {

template <class Signature>
class FunctionRef;

// A borrowed callable, for parameters that are called before the function returns. It never allocates.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<Result, F&, Args...>)
      FunctionRef(F&& function)
      : function_(const_cast<void*>(static_cast<const void*>(&function))),
        call_([](void* target, Args... args) {
          return static_cast<Result>(
              (*static_cast<std::remove_reference_t<F>*>(target))(std::forward<Args>(args)...));
        }) {}

  Result operator()(Args... args) const { return call_(function_, std::forward<Args>(args)...); }

 private:
  void* function_;
  Result (*call_)(void*, Args...);
};

}  // namespace qx
