/*
 * Keeps one TypeInfo for each C++ type and answers questions of inheritance from the bases
 * recorded there. TypeInfo::Of makes an entry on first demand, but Named finds a type only after
 * RegisterTypeName. The mutex guards the look-up tables, not the contents of a TypeInfo.
 */
#include "engine/reflection/type_info.h"

#include <cxxabi.h>

#include <mutex>
#include <typeindex>

#include "engine/base/ordered_map.h"
#include "engine/base/text.h"

namespace qx {
namespace {

struct Registry {
  std::mutex mutex;
  // Owns the entries. An unordered_map never moves its elements, so pointers to them stay valid as
  // it grows.
  std::unordered_map<std::type_index, TypeInfo> by_id;
  // Hashing a type_index hashes its name; this spares all but the first look-up that.
  std::unordered_map<const std::type_info*, TypeInfo*> by_address;
  TextMap<const TypeInfo*> by_name;
};

Registry& TheRegistry() {
  // Never destroyed, so a TypeInfo can still be used while other statics are torn down.
  static Registry& registry = *new Registry;
  return registry;
}

std::string PlainName(const std::type_info& id) {
  const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(id.name(), nullptr, nullptr, nullptr),
                                                    std::free);
  return ReplaceAll(ReplaceAll(full ? full.get() : id.name(), "qx::", ""), "(anonymous namespace)::", "");
}

}  // namespace

const TypeInfo* TypeInfo::Named(std::string_view name) {
  const std::lock_guard lock(TheRegistry().mutex);
  const auto* found = FindValue(TheRegistry().by_name, name);
  return found ? *found : nullptr;
}

TypeInfo& TypeInfo::Of(const std::type_info& id) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  TypeInfo*& type = registry.by_address[&id];
  if (!type) {
    // One type can have several type_info objects, for instance across shared libraries; they meet
    // here in one entry.
    type = &registry.by_id[id];
    if (type->name.empty()) type->name = PlainName(id);
  }
  return *type;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  return this == &other ||
         std::any_of(bases.begin(), bases.end(), [&](const Base& base) { return base.type->IsA(other); });
}

void* TypeInfo::Cast(void* object, const TypeInfo& target) const {
  if (this == &target) return object;
  for (const Base& base : bases) {
    if (void* result = base.type->Cast(base.upcast(object), target)) return result;
  }
  return nullptr;
}

void TypeInfo::AddBase(Base base) {
  // Skips bases already reached, directly or through another base.
  if (!IsA(*base.type)) bases.push_back(base);
}

void AnyRef::Narrow(const std::type_info& actual, const void* whole_object) {
  const TypeInfo& derived = TypeInfo::Of(actual);
  // If no such link is recorded, the reference keeps its static type and address. Both must change
  // together.
  if (!derived.IsA(*type)) return;
  type = &derived;
  address = const_cast<void*>(whole_object);
}

void RegisterTypeName(const TypeInfo& type) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().by_name[type.name] = &type;
}

}  // namespace qx
