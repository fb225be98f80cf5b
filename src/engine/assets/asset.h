#pragma once

#include <memory>
#include <string>

#include "engine/base/bytes.h"
#include "engine/reflection/value_type.h"

namespace qx {

// Shared content: a template, mesh, clip or table of settings. It lives while anything holds a Ref to it. It
// may be made and freed on a loading thread, so it touches nothing that belongs to the main thread until it
// is first used.
class Asset : public std::enable_shared_from_this<Asset> {
 public:
  virtual ~Asset() = default;

  // Its file's name without folder and extension, unless it was given another.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Where it lies in the content; empty if it was made at run time.
  const std::string& SourcePath() const { return source_path_; }

  // Makes it test as missing for everyone who still holds it.
  void Destroy() {
    if (!std::exchange(destroyed_, true)) OnDestroy();
  }
  bool IsDestroyed() const { return destroyed_; }

  // Its stored fields have just been read, on a loading thread. Throw to refuse them.
  virtual void OnLoaded() {}

 protected:
  // The moment to let go of anything large.
  virtual void OnDestroy() {}

 private:
  friend class AssetStore;
  std::string name_, source_path_;
  bool destroyed_ = false;
};

// A counted reference to an asset. Like a Handle it is false, and throws when dereferenced, once the asset is
// destroyed. T may be only declared where a Ref is just held or tested.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <std::derived_from<T> U>
  Ref(std::shared_ptr<U> asset) : asset_(std::move(asset)) {}
  template <class U>
  requires(!std::same_as<U, T> && std::derived_from<U, T>) Ref(const Ref<U>& other)
      : asset_(other.Untyped()) {}
  Ref(T& asset) : asset_(asset.shared_from_this()) {}

  explicit operator bool() const { return asset_ && !asset_->IsDestroyed(); }
  T* Get() const { return *this ? static_cast<T*>(asset_.get()) : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!*this) ThrowMissingObject(asset_ != nullptr);
    return static_cast<T*>(asset_.get());
  }

  // The same asset as a U; false if it is not one.
  template <class U>
  Ref<U> As() const {
    return std::dynamic_pointer_cast<U>(asset_);
  }
  const std::shared_ptr<Asset>& Untyped() const { return asset_; }

  bool operator==(const Ref&) const = default;
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  std::shared_ptr<Asset> asset_;
};

template <class T, class... Args>
Ref<T> MakeAsset(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// Base of the assets that are nothing but stored fields, loaded from "*.asset.json".
class DataAsset : public Asset {};

// The bytes of any file, as they are.
class TextAsset : public Asset {
 public:
  explicit TextAsset(Bytes content = {}) : bytes(std::move(content)) {}
  std::string_view Text() const { return AsText(bytes); }

  Bytes bytes;
};

template <class T>
struct ValueTraits<Ref<T>> {
  static constexpr ValueKind kKind = ValueKind::Asset;
  static constexpr void Describe(ValueType& value) {
    value.type = &TypeOf<T>;
    value.get = [](const void* self) { return AnyRef::To(detail::At<Ref<T>>(self).Get()); };
    value.set = [](void* self, const AnyRef& ref) { detail::At<Ref<T>>(self) = ref.Share<T>(); };
  }
};

}  // namespace qx

template <class T>
struct std::hash<qx::Ref<T>> {
  size_t operator()(const qx::Ref<T>& ref) const noexcept {
    return std::hash<const void*>()(ref.Untyped().get());
  }
};
