#include "core/containers/linked_list.h"
#include "core/game_util.h"
#include "engine/reflection/type_info.h"

namespace qx {
namespace {

using Pool = FLinkedList<std::shared_ptr<void>>;
using Pools = std::unordered_map<const TypeInfo*, Pool>;
auto& m_qmObjectPools = *new Pools;

// Finding a TypeInfo hashes the type's name, which is too slow for every message.
Pool& PoolOf(const std::type_info& id) {
  static auto& known = *new std::unordered_map<const std::type_info*, const TypeInfo*>;
  const TypeInfo*& type = known[&id];
  if (!type) type = &TypeInfo::Of(id);
  return m_qmObjectPools[type];
}

AnyRef Shared(const TypeInfo& type, std::shared_ptr<void> object) { return {object.get(), &type, object}; }

}  // namespace

std::shared_ptr<void> GameUtil::TakeFromPool(const std::type_info& type) {
  Pool& pool = PoolOf(type);
  return pool.Count() > 0 ? pool.RemoveFirst() : nullptr;
}

void GameUtil::ReturnToPool(const std::type_info& type, std::shared_ptr<void> object) {
  Pool& pool = PoolOf(type);
  if (pool.Count() < MAX_POOL_ELEMENT_COUNT && !pool.Contains(object)) pool.AddLast(std::move(object));
}

AnyRef GameUtil::GetValidPoolObject(const TypeInfo& type) {
  Pool& pool = m_qmObjectPools[&type];
  return pool.Count() > 0 ? Shared(type, pool.RemoveFirst()) : CreateInstance(type);
}

AnyRef GameUtil::CreateInstance(const TypeInfo& type) {
  return type.create && type.share ? Shared(type, type.share(type.create())) : AnyRef();
}

// Taken out first, since a destructor may return something to a pool.
void GameUtil::ClearObjectPool() { Pools().swap(m_qmObjectPools); }

}  // namespace qx
