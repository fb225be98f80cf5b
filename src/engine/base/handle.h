#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/base/block_pool.h"
#include "engine/base/prefetch.h"

namespace qx {

// Tells whether one particular object still lives. It stays safe to ask for ever.
class Lifeline {
 public:
  Lifeline() = default;

  bool IsAlive() const { return cell_ && cell_->load(std::memory_order_relaxed) == serial_; }
  // False for a lifeline that never belonged to an object.
  bool IsBound() const { return cell_ != nullptr; }
  // Unique for the life of the process, and rising in order of creation.
  uint64_t Serial() const { return serial_; }
  void Prefetch() const { qx::Prefetch(cell_); }

 private:
  friend class Tracked;
  // Loading threads may hand the cell of an object that has gone to a new one while this is read.
  std::atomic<uint64_t>* cell_ = nullptr;
  uint64_t serial_ = 0;
};

// Base of whatever a Handle can refer to: scene objects, components, and any class with one owner that
// callbacks or scripts may remember for longer than it lives.
class Tracked {
 public:
  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { ExpireHandles(); }

  const Lifeline& Life() const { return life_; }

  // Scene objects and components come and go by the thousand: their storage is pooled.
  static void* operator new(size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* object, size_t size) noexcept { BlockPool::Give(object, size); }
  static void* operator new(size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* object, std::align_val_t alignment) noexcept {
    ::operator delete(object, alignment);
  }

 protected:
  // Makes every handle false ahead of the destructor.
  void ExpireHandles();

 private:
  Lifeline life_;
};

[[noreturn]] void ThrowMissingObject(bool was_destroyed);

// A weak reference to a Tracked object, or to an interface that one implements. It is false once the object
// is destroyed, and throws if it is dereferenced then. A destroyed object's handle equals nullptr, but keeps
// its identity among handles, so it can still be found in a map.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : object_(object) {
    if (!object) return;
    if constexpr (std::is_base_of_v<Tracked, T>) {
      life_ = object->Life();
    } else {
      life_ = dynamic_cast<const Tracked&>(*object).Life();
    }
  }
  Handle(T& object) : Handle(&object) {}
  template <class U>
  requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Handle(const Handle<U>& other)
      : object_(other.Get()), life_(other.Life()) {}

  explicit operator bool() const { return life_.IsAlive(); }
  T* Get() const { return life_.IsAlive() ? object_ : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!life_.IsAlive()) ThrowMissingObject(life_.IsBound());
    return object_;
  }

  // The same object as a U; false if it is not one.
  template <class U>
  Handle<U> As() const {
    return dynamic_cast<U*>(Get());
  }

  const Lifeline& Life() const { return life_; }
  // Starts bringing the object and its lifeline into the cache, for a loop that reaches them a few steps on.
  // It reads nothing, so it is safe once the object has gone.
  void Prefetch() const {
    qx::Prefetch(object_);
    life_.Prefetch();
  }

  bool operator==(const Handle& other) const { return life_.Serial() == other.life_.Serial(); }
  bool operator==(const T* object) const { return Get() == object; }
  bool operator==(std::nullptr_t) const { return !life_.IsAlive(); }

 private:
  T* object_ = nullptr;
  Lifeline life_;
};

}  // namespace qx

template <class T>
struct std::hash<qx::Handle<T>> {
  size_t operator()(const qx::Handle<T>& handle) const noexcept { return handle.Life().Serial(); }
};
