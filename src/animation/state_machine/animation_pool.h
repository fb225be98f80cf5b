#pragma once

#include "engine/animation/pose_graph.h"

namespace qx {

class OrdinalResourceLoader;
class PlayableGraphHandler;

// Drives a parameter while its clip plays.
struct QXAnimCurveInfo {
  int32_t m_iParamHash = 0;
  Curve m_rCurve;
};

// A clip's node on one graph, which the pool lends out. Whether the node is there is kept ahead of it, where
// the node's first fields are, rather than after it as an optional would: every frame asks before using it.
class AnimationClipPlayableHandler {
 public:
  AnimationClipPlayableHandler() {}
  AnimationClipPlayableHandler(const AnimationClipPlayableHandler&) = delete;
  AnimationClipPlayableHandler& operator=(const AnimationClipPlayableHandler&) = delete;
  ~AnimationClipPlayableHandler() { ReleaseNode(); }

  // Null once the clip is released.
  ClipNode* Node() { return has_node_ ? &node_ : nullptr; }
  void MakeNode(Ref<AnimationClip> clip) {
    ReleaseNode();
    std::construct_at(&node_, std::move(clip));
    has_node_ = true;
  }
  void ReleaseNode() {
    if (std::exchange(has_node_, false)) std::destroy_at(&node_);
  }

  bool m_bUsing = false;

 private:
  bool has_node_ = false;
  union {
    ClipNode node_;
  };
};

// The clips of all characters. They are loaded on demand, and those that nobody plays are freed when there
// are too many. A clip's id is the NameHash of its resource path; 0 is no clip.
class QXAnimationPool {
 public:
  using Playable = std::shared_ptr<AnimationClipPlayableHandler>;

  struct QXAnimInfo {
    bool IsValid() const { return static_cast<bool>(m_rClip); }

    int32_t m_iHash = 0;
    int m_iRefCount = 0;       // The states that play it now.
    int m_iRequiredCount = 0;  // How often it was ever prepared: the least wanted is freed first.
    Ref<AnimationClip> m_rClip;
    bool m_bIsLoaded = false;  // From the request on, and also if that fails, so that it is not tried again.
  };

  static QXAnimationPool& Instance();
  OrdinalResourceLoader& Loader() { return *m_rResourceLoader; }

  int32_t RegistAnimPath(const std::string& path);
  std::string_view GetAnimPath(int32_t id) const;
  // The first registration stays, for both.
  void InitDefaultAnimClip(int32_t id, Ref<AnimationClip> clip);
  void RegistAnimCurveInfo(int32_t id, std::vector<QXAnimCurveInfo> curves);

  void PrepareAnimClip(int32_t id);
  void UseAnimClip(int32_t id, bool use);
  // Whoever still uses it.
  void ReleaseAnimClip(int32_t id);
  // Once a frame: frees one unused clip if more than the limit are loaded.
  void AutoReleaseAnimClip();

  // These three give null or nothing for what is not there.
  const QXAnimInfo* GetAnimClipInfo(int32_t id) const;
  AnimationClip* GetAnimClip(int32_t id) const;
  std::span<const QXAnimCurveInfo> GetAnimationClipCurves(int32_t id) const;
  int LoadedCount() const { return loaded_count_; }
  // Moves on whenever a clip arrives in the pool or leaves it.
  uint64_t ClipGeneration() const { return clip_generation_; }

  // Null while the clip is not loaded.
  Playable GetAnimationClipPlayable(const PlayableGraphHandler& graph, int32_t id);
  void RecycleAnimationClipPlayable(const PlayableGraphHandler& graph, int32_t id, const Playable& playable);
  void DropPlayablesOf(const PlayableGraphHandler& graph) { m_rmmAnimationClipPlayableMap.erase(&graph); }
  size_t CachedGraphCount() const { return m_rmmAnimationClipPlayableMap.size(); }

  int m_iMaxAnimClipCount = 250;
  static inline bool s_bUseLog = false;

 private:
  QXAnimationPool();
  // Null, and logged, for an id without a path.
  QXAnimInfo* FindOrAddInfo(int32_t id);
  void Load(QXAnimInfo& info);
  void ReleaseClip(QXAnimInfo& info);

  std::shared_ptr<OrdinalResourceLoader> m_rResourceLoader;
  std::unordered_map<int32_t, std::string> m_ismAnimHashToPath;
  std::unordered_map<int32_t, QXAnimInfo> m_irmAnimInfos;
  std::vector<QXAnimInfo*> m_lrAnimInfos;  // In order of creation, which breaks ties.
  int loaded_count_ = 0;
  uint64_t clip_generation_ = 0;
  std::unordered_map<int32_t, std::vector<QXAnimCurveInfo>> m_irmAnimCurves;
  std::unordered_map<const PlayableGraphHandler*, std::unordered_map<int32_t, std::vector<Playable>>>
      m_rmmAnimationClipPlayableMap;
};

}  // namespace qx
