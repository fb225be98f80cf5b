#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/error.h"

namespace qx {

// The one multicast type. Listeners run in order of subscription. While it fires, a listener that is removed
// is not called any more, one that is added waits for the next time, and the event itself may be destroyed.
// Firing allocates nothing.
template <class... Args>
class Event {
 public:
  using Listener = Callback<void(Args...)>;

  Event() = default;
  Event(const Event& other) { *this = other; }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  Event& operator=(const Event& other) {
    list_ = other.list_ ? std::make_shared<List>(other.list_->listeners) : nullptr;
    return *this;
  }

  void Add(Listener listener) {
    if (!listener) return;
    if (!list_) list_ = std::make_shared<List>();
    list_->Compact();
    list_->listeners.push_back(std::move(listener));
  }

  // Removes the latest subscription that equals `listener`.
  void Remove(const Listener& listener) {
    if (!list_) return;
    const auto found = std::find(list_->listeners.rbegin(), list_->listeners.rend(), listener);
    if (found != list_->listeners.rend()) *found = nullptr;
  }

  void Clear() {
    if (list_) std::fill(list_->listeners.begin(), list_->listeners.end(), nullptr);
  }

  bool Contains(const Listener& listener) const {
    return list_ &&
           std::find(list_->listeners.begin(), list_->listeners.end(), listener) != list_->listeners.end();
  }

  // True if anyone listens.
  explicit operator bool() const {
    return list_ && std::any_of(list_->listeners.begin(), list_->listeners.end(),
                                [](const Listener& listener) { return static_cast<bool>(listener); });
  }

  // An error in a listener reaches the caller, and the later listeners are skipped.
  void operator()(Args... args) const {
    Each([&](const Listener& listener) { listener(args...); });
  }

  // An error in a listener is logged, and the later listeners still run.
  void FireGuarded(Args... args) const {
    Each([&](const Listener& listener) { Guarded([&] { listener(args...); }); });
  }

 private:
  struct List {
    List() = default;
    explicit List(std::vector<Listener> from) : listeners(std::move(from)) {}
    void Compact() {
      if (firing == 0) std::erase_if(listeners, [](const Listener& listener) { return !listener; });
    }
    std::vector<Listener> listeners;
    int firing = 0;
  };

  template <class Visit>
  void Each(Visit visit) const {
    if (!list_) return;
    struct Firing {
      std::shared_ptr<List> list;
      ~Firing() { --list->firing; }
    } const firing{list_};
    ++firing.list->firing;
    for (size_t i = 0, count = firing.list->listeners.size(); i < count; ++i)
      visit(firing.list->listeners[i]);
  }

  std::shared_ptr<List> list_;
};

}  // namespace qx
