#pragma once

#include "animation/state_machine/animation_pool.h"
#include "animation/state_machine/controller_const.h"

namespace qx {

struct AnimationClipConst {
  std::string m_sName;          // The end of its path.
  int m_iPathIndex = kNoIndex;  // The start of its path.
  int32_t m_iAnimHash = 0;      // Its id in the pool, from Init on.
};

struct QXAnimationCurve {
  int32_t m_iAnimHash = 0;
  std::vector<QXAnimCurveInfo> m_lrCurveInfos;
};

// Turns the clip indices of a controller's blend trees into the pool's clips, so that one controller can
// serve figures with different clips. An index that is out of range is logged and gives nothing.
class QXAnimationSet : public DataAsset {
 public:
  void OnLoaded() override;
  // Registers everything with the pool. False if the asset lists no clips at all.
  bool Init();

  AnimationClip* GetAnimtionClipByIndex(int index) const;
  AnimationClip* GetAnimationClipByHash(int32_t id) const {
    return QXAnimationPool::Instance().GetAnimClip(id);
  }
  const AnimationClipConst* GetAnimClipConstantByIndex(int index) const {
    return Entry(index, "GetAnimClip");
  }
  const AnimationClipConst* GetAnimClipConstantByHash(int32_t id) const;
  int32_t GetAnimHash(int index) const;
  std::string_view GetAnimNameByIndex(int index) const;
  std::string_view GetAnimNameByHash(int32_t id) const;

  void PrepareAnimationClip(int index) const;
  void UseAnimationClip(int index, bool use) const;
  void PrepareStateAnimationClips(const StateConst& state) const;
  void UseStateAnimationClips(const StateConst& state, bool use) const;
  // Starts loading what the state's own transitions can lead to.
  void PrepareStatePredictAnimationClips(const StateConst& state, const StateMachineConst& machine) const;

  std::vector<uint16_t> m_asAnimIDs;  // From clip index to distinct clip.
  std::optional<std::vector<AnimationClipConst>> m_arUniqueAnimClips;
  std::vector<std::string> m_asPaths;
  std::vector<QXAnimationCurve> m_lrAnimationCurves;
  // Clips that come with the asset, and their paths.
  std::vector<Ref<AnimationClip>> m_lrDefaultClips;
  std::vector<std::string> m_lsDefaultClipPaths;
  int m_iAllDifferentAnimtionClipCount = 0;

 private:
  const AnimationClipConst* Entry(int index, std::string_view operation) const;
};

}  // namespace qx
