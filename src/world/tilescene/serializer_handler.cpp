#include "world/tilescene/serializer_handler.h"

#include "engine/base/ordered_map.h"

namespace qx {
namespace {

using Serializer = ComponentSerializerTypeMapping::Serializer;

struct Kind {
  Serializer (*make)();
  std::vector<Serializer> idle;
};

TextMap<Kind>& kinds = *new TextMap<Kind>;

}  // namespace

void ComponentSerializerTypeMapping::Register(Serializer (*make)()) {
  kinds.try_emplace(std::string(make()->TypeName()), Kind{make, {}});
}

Serializer ComponentSerializerTypeMapping::CreateSerializerHandle(std::string_view name) {
  Kind* kind = FindValue(kinds, name);
  if (!kind) return nullptr;
  if (kind->idle.empty()) return kind->make();
  Serializer serializer = std::move(kind->idle.back());
  kind->idle.pop_back();
  return serializer;
}

void ComponentSerializerTypeMapping::RecycleSerializerHandle(Serializer serializer) {
  if (Kind* kind = FindValue(kinds, serializer->TypeName())) kind->idle.push_back(std::move(serializer));
}

}  // namespace qx
