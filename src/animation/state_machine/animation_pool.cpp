/*
 * Loads animation clips on demand and lends out playables made from them. A path has to be
 * registered before its id can be prepared; the clip then arrives through the loader's callback,
 * and lookups give null until it does. Releasing a clip drops it together with its playables but
 * keeps its record, so it can be prepared again. The generation counter goes up whenever a load
 * completes, a default clip is set or a clip is released.
 */
#include "animation/state_machine/animation_pool.h"

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "resources/ordinal_resource_loader.h"

namespace qx {

QXAnimationPool::QXAnimationPool() : m_rResourceLoader(std::make_shared<OrdinalResourceLoader>()) {}

QXAnimationPool& QXAnimationPool::Instance() {
  // The pool is never destroyed, so it can still be used while other statics are torn down at
  // exit.
  static QXAnimationPool& pool = *new QXAnimationPool;
  return pool;
}

int32_t QXAnimationPool::RegistAnimPath(const std::string& path) {
  // Registering a path again returns the same id and changes nothing.
  return m_ismAnimHashToPath.try_emplace(NameHash(path), path).first->first;
}

std::string_view QXAnimationPool::GetAnimPath(int32_t id) const {
  const std::string* path = FindValue(m_ismAnimHashToPath, id);
  return path ? std::string_view(*path) : "";
}

QXAnimationPool::QXAnimInfo* QXAnimationPool::FindOrAddInfo(int32_t id) {
  if (!m_ismAnimHashToPath.contains(id)) {
    Log::Error(" ERROR PrepareAnimClip Failed Hash is not valid {}", id);
    return nullptr;
  }
  const auto [entry, is_new] = m_irmAnimInfos.try_emplace(id, QXAnimInfo{id});
  // The list points into the map, so the map must keep its entries at fixed addresses.
  if (is_new) m_lrAnimInfos.push_back(&entry->second);
  return &entry->second;
}

void QXAnimationPool::InitDefaultAnimClip(int32_t id, Ref<AnimationClip> clip) {
  // An existing record wins, even if its clip has not arrived. A default clip is not counted in
  // loaded_count_, which Load alone raises.
  if (m_irmAnimInfos.contains(id)) return;
  if (QXAnimInfo* info = FindOrAddInfo(id)) {
    info->m_rClip = std::move(clip), info->m_iRequiredCount = 1;
    ++clip_generation_;
  }
}

void QXAnimationPool::RegistAnimCurveInfo(int32_t id, std::vector<QXAnimCurveInfo> curves) {
  if (id != 0) m_irmAnimCurves.try_emplace(id, std::move(curves));
}

void QXAnimationPool::PrepareAnimClip(int32_t id) {
  QXAnimInfo* info = FindOrAddInfo(id);
  if (!info) return;
  // Counts requests, not loads: AutoReleaseAnimClip takes the clip with the fewest.
  ++info->m_iRequiredCount;
  if (!info->IsValid() && !info->m_bIsLoaded && id != 0) Load(*info);
}

void QXAnimationPool::Load(QXAnimInfo& info) {
  // Set when the load is requested, not when it completes, so that another PrepareAnimClip in the
  // meantime does not start a second load. The count therefore includes loads under way.
  info.m_bIsLoaded = true;
  ++loaded_count_;
  // Records are never removed, so the completion may point at one.
  const auto on_loaded = [&info](const std::string& path, const AnyRef& object) {
    if (object) info.m_rClip = object.Share<AnimationClip>();
    ++Instance().clip_generation_;
    if (object && s_bUseLog) Log::Warning("QXAnimPool Load Anim {} frame {}", path, Time::FrameCount());
    if (!info.IsValid())
      Log::Error("Error Load AnimationClip Failed Path {} frame {}", path, Time::FrameCount());
  };
  Loader().LoadResource<AnimationClip>(std::string(GetAnimPath(info.m_iHash)), false,
                                       AutoInstanceClearType::StartCollectionUnloadUnusedAssets,
                                       ResourceLoadPriority::Priority_High, false, on_loaded);
}

void QXAnimationPool::UseAnimClip(int32_t id, bool use) {
  if (!m_ismAnimHashToPath.contains(id))
    return Log::Error(" ERROR UseAnimClip Failed Hash is not valid {}", id);
  QXAnimInfo* info = FindValue(m_irmAnimInfos, id);
  if (!info) return Log::Error(" ERROR UseAnimClip Failed Hash is not in AnimInfos {}", id);
  // A count above 0 keeps AutoReleaseAnimClip from taking the clip. ReleaseAnimClip does not look
  // at it.
  info->m_iRefCount += use ? 1 : -1;
  if (!use && info->m_iRefCount < 0) {
    Log::Error("GF {} ERROR QXAnimInfo Used ref count < 0 ref {} AnimName {}", Time::FrameCount(),
               info->m_iRefCount, info->IsValid() ? info->m_rClip->Name() : "None");
  }
}

void QXAnimationPool::ReleaseAnimClip(int32_t id) {
  if (QXAnimInfo* info = FindValue(m_irmAnimInfos, id)) ReleaseClip(*info);
}

void QXAnimationPool::AutoReleaseAnimClip() {
  // At most one clip goes per call, so a larger excess shrinks over several calls.
  if (loaded_count_ <= m_iMaxAnimClipCount) return;
  QXAnimInfo* least_wanted = nullptr;
  for (QXAnimInfo* info : m_lrAnimInfos) {
    if (info->m_iRefCount > 0 || !info->IsValid()) continue;
    // On a tie the earlier record is chosen: counts of 3, 1 and 1 pick the second.
    if (!least_wanted || info->m_iRequiredCount < least_wanted->m_iRequiredCount) least_wanted = info;
  }
  if (least_wanted) ReleaseClip(*least_wanted);
}

void QXAnimationPool::ReleaseClip(QXAnimInfo& info) {
  // The playables were made from this clip, so their nodes are released in all graphs before the
  // clip itself is given back.
  for (auto& [graph, by_clip] : m_rmmAnimationClipPlayableMap) {
    const auto dropped = by_clip.extract(info.m_iHash);
    if (!dropped) continue;
    for (const Playable& playable : dropped.mapped()) playable->ReleaseNode();
  }
  // The record is emptied first, so the pool no longer hands out the clip while the loader
  // destroys it; the local reference holds it until then.
  if (const Ref<AnimationClip> clip = std::exchange(info.m_rClip, nullptr))
    Loader().DestroyResource(AnyRef::To(clip.Get()), true);
  // The required count stays as it is, so a clip that is loaded again keeps its earlier rank.
  info.m_iRefCount = 0;
  // The count drops only if Load had raised it, so releasing twice or releasing a default clip
  // leaves it right.
  if (std::exchange(info.m_bIsLoaded, false)) --loaded_count_;
  ++clip_generation_;
}

const QXAnimationPool::QXAnimInfo* QXAnimationPool::GetAnimClipInfo(int32_t id) const {
  return FindValue(m_irmAnimInfos, id);
}

AnimationClip* QXAnimationPool::GetAnimClip(int32_t id) const {
  const QXAnimInfo* info = GetAnimClipInfo(id);
  return info ? info->m_rClip.Get() : nullptr;
}

std::span<const QXAnimCurveInfo> QXAnimationPool::GetAnimationClipCurves(int32_t id) const {
  const auto* curves = FindValue(m_irmAnimCurves, id);
  return curves ? *curves : std::span<const QXAnimCurveInfo>();
}

QXAnimationPool::Playable QXAnimationPool::GetAnimationClipPlayable(const PlayableGraphHandler& graph,
                                                                    int32_t id) {
  AnimationClip* clip = GetAnimClip(id);
  if (!clip) return nullptr;
  // Playables are kept by graph as well as by clip, so one is never lent to another graph. A clip
  // that plays twice in a graph gets two.
  std::vector<Playable>& playables = m_rmmAnimationClipPlayableMap[&graph][id];
  auto idle = std::ranges::find_if(playables, [](const Playable& playable) { return !playable->m_bUsing; });
  if (idle == playables.end()) {
    // Inserting may move the vector's storage, so the iterator is taken from the result.
    idle = playables.insert(idle, std::make_shared<AnimationClipPlayableHandler>());
    (*idle)->MakeNode(*clip);
  }
  (*idle)->m_bUsing = true;
  return *idle;
}

void QXAnimationPool::RecycleAnimationClipPlayable(const PlayableGraphHandler& graph, int32_t id,
                                                   const Playable& playable) {
  auto* by_clip = FindValue(m_rmmAnimationClipPlayableMap, &graph);
  if (!by_clip) return Log::Error("Error RecycleAnimation CLip PLayable Handler not contained in map ");
  const std::vector<Playable>* playables = FindValue(*by_clip, id);
  if (!playables) return Log::Error(" Error RecycleAnimation CLip PLayable Hash not in Map Hash {}", id);
  // The playable stays in the list for the next request. One that ReleaseClip has dropped is no
  // longer there, and is left alone.
  if (std::ranges::count(*playables, playable)) playable->m_bUsing = false;
}

}  // namespace qx
