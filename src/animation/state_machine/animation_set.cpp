/*
 * Resolves a blend tree's clip index in two hops: m_asAnimIDs leads to a distinct clip, and that
 * clip holds its id in the pool. OnLoaded checks the links between these tables once, so later
 * lookups test only the index that the caller passes. Init has to run before ids are used, since
 * it stores them in the clips. Preparing and using a state walk the leaves of its motion sets and
 * hand each id to the one pool that all sets share.
 */
#include "animation/state_machine/animation_set.h"

#include "engine/base/function_ref.h"
#include "engine/base/log.h"
#include "engine/base/numbers.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(AnimationClipConst) {
  using T = AnimationClipConst;
  type.Field("m_sName", &T::m_sName).Field("m_iPathIndex", &T::m_iPathIndex);
  // Init overwrites whatever value the asset brings here with the id that the pool returns.
  type.Field("m_iAnimHash", &T::m_iAnimHash);
}

QX_TYPE(QXAnimCurveInfo) {
  type.Field("m_iParamHash", &QXAnimCurveInfo::m_iParamHash).Field("m_rCurve", &QXAnimCurveInfo::m_rCurve);
}

QX_TYPE(QXAnimationCurve) {
  type.Field("m_iAnimHash", &QXAnimationCurve::m_iAnimHash);
  type.Field("m_lrCurveInfos", &QXAnimationCurve::m_lrCurveInfos);
}

QX_TYPE(QXAnimationSet, DataAsset) {
  using T = QXAnimationSet;
  type.Field("m_asAnimIDs", &T::m_asAnimIDs).Field("m_arUniqueAnimClips", &T::m_arUniqueAnimClips);
  type.Field("m_asPaths", &T::m_asPaths).Field("m_lrAnimationCurves", &T::m_lrAnimationCurves);
  type.Field("m_lrDefaultClips", &T::m_lrDefaultClips);
  type.Field("m_lsDefaultClipPaths", &T::m_lsDefaultClipPaths);
  type.Field("m_iAllDifferentAnimtionClipCount", &T::m_iAllDifferentAnimtionClipCount);
}

namespace {

constexpr int kMaxPredictedStates = 15;  // For one transition.

// A clip on two leaves is visited twice. Taking and giving back a state's clips use this same
// walk, so their calls to the pool match one for one.
void ForEachClip(const StateConst& state, FunctionRef<void(int index)> visit) {
  for (int set = 0; set < state.MotionSetCount(); ++set) {
    const BlendTreeConst* tree = state.GetBlendTree(set);
    if (!tree) continue;
    for (const BlendTreeNodeConst& node : tree->m_arNodes) {
      if (node.IsLeaf()) visit(node.m_iClipID);
    }
  }
}

// The states behind one destination, through every branch of its selectors.
struct Prediction {
  // Follows selectors depth first and records the plain states at their ends. A state that two
  // branches reach takes two slots, and once the slots are full further states are dropped. Each
  // selector entered spends one of selectors_left: with two selectors that point at each other,
  // the third entry finds 0 left and stops.
  void GetNextStateIndex(int destination) {
    if (destination == kNoIndex || count == kMaxPredictedStates) return;
    const SelectorStateConst* selector = machine.GetSelector(destination);
    if (!selector) {
      states[count++] = destination;
    } else if (selectors_left > 0) {
      --selectors_left;
      for (const auto& branch : selector->m_arTransitions) GetNextStateIndex(branch.m_iDestination);
    }
  }

  // Has to stay the first member: selectors_left is initialised from it, and members are
  // initialised in order of declaration.
  const StateMachineConst& machine;
  size_t selectors_left = machine.m_arSelectorStates.size();  // Ends a ring of them.
  std::array<int, kMaxPredictedStates> states{};
  int count = 0;
};

}  // namespace

void QXAnimationSet::OnLoaded() {
  if (!m_arUniqueAnimClips) return;
  for (const uint16_t distinct : m_asAnimIDs) {
    if (!HasIndex(*m_arUniqueAnimClips, distinct)) throw Error("clip {} does not exist", distinct);
  }
  for (const AnimationClipConst& clip : *m_arUniqueAnimClips) {
    if (!HasIndex(m_asPaths, clip.m_iPathIndex))
      throw Error("path {} of the clip \"{}\" does not exist", clip.m_iPathIndex, clip.m_sName);
  }
  // Init pairs the two lists by position.
  if (m_lrDefaultClips.size() != m_lsDefaultClipPaths.size()) throw Error("each default clip needs one path");
}

bool QXAnimationSet::Init() {
  if (!m_arUniqueAnimClips) return false;
  QXAnimationPool& pool = QXAnimationPool::Instance();
  // The two parts are joined without a separator: "hero/" and "walk" give "hero/walk", so the path
  // has to bring its own slash.
  for (AnimationClipConst& clip : *m_arUniqueAnimClips)
    clip.m_iAnimHash = pool.RegistAnimPath(m_asPaths.at(clip.m_iPathIndex) + clip.m_sName);
  // The id comes from the whole path, so that path must be spelled exactly as the joined one above
  // for both to mean the same clip.
  for (size_t i = 0; i < m_lrDefaultClips.size(); ++i)
    pool.InitDefaultAnimClip(NameHash(m_lsDefaultClipPaths.at(i)), m_lrDefaultClips[i]);
  for (const QXAnimationCurve& curves : m_lrAnimationCurves)
    pool.RegistAnimCurveInfo(curves.m_iAnimHash, curves.m_lrCurveInfos);
  return true;
}

// With m_asAnimIDs {0, 0, 1}, indices 0 and 1 share the first distinct clip and 2 gives the
// second. The second hop is unchecked because OnLoaded has refused ids outside the list.
const AnimationClipConst* QXAnimationSet::Entry(int index, std::string_view operation) const {
  if (m_arUniqueAnimClips && HasIndex(m_asAnimIDs, index)) return &(*m_arUniqueAnimClips)[m_asAnimIDs[index]];
  Log::Error("Error {} Index {} Invalid", operation, index);
  return nullptr;
}

AnimationClip* QXAnimationSet::GetAnimtionClipByIndex(int index) const {
  const AnimationClipConst* entry = GetAnimClipConstantByIndex(index);
  return entry ? GetAnimationClipByHash(entry->m_iAnimHash) : nullptr;
}

// A linear search that is meaningful only after Init. Unlike Entry it logs nothing when the id is
// unknown.
const AnimationClipConst* QXAnimationSet::GetAnimClipConstantByHash(int32_t id) const {
  if (!m_arUniqueAnimClips) return nullptr;
  const auto found = std::ranges::find(*m_arUniqueAnimClips, id, &AnimationClipConst::m_iAnimHash);
  return found == m_arUniqueAnimClips->end() ? nullptr : &*found;
}

int32_t QXAnimationSet::GetAnimHash(int index) const {
  const AnimationClipConst* entry = Entry(index, "GetAnimHash");
  return entry ? entry->m_iAnimHash : 0;
}

// The view points into the set's own string, so it must not outlive the set.
std::string_view QXAnimationSet::GetAnimNameByIndex(int index) const {
  const AnimationClipConst* entry = Entry(index, "GetAnimHash");
  return entry ? std::string_view(entry->m_sName) : "";
}

std::string_view QXAnimationSet::GetAnimNameByHash(int32_t id) const {
  const AnimationClipConst* entry = GetAnimClipConstantByHash(id);
  return entry ? std::string_view(entry->m_sName) : "";
}

void QXAnimationSet::PrepareAnimationClip(int index) const {
  if (const AnimationClipConst* entry = Entry(index, "PrepareAnimationClip"))
    QXAnimationPool::Instance().PrepareAnimClip(entry->m_iAnimHash);
}

void QXAnimationSet::UseAnimationClip(int index, bool use) const {
  if (const AnimationClipConst* entry = Entry(index, "PrepareAnimationClip"))
    QXAnimationPool::Instance().UseAnimClip(entry->m_iAnimHash, use);
}

void QXAnimationSet::PrepareStateAnimationClips(const StateConst& state) const {
  ForEachClip(state, [&](int index) { PrepareAnimationClip(index); });
}

void QXAnimationSet::UseStateAnimationClips(const StateConst& state, bool use) const {
  ForEachClip(state, [&](int index) { UseAnimationClip(index, use); });
}

void QXAnimationSet::PrepareStatePredictAnimationClips(const StateConst& state,
                                                       const StateMachineConst& machine) const {
  for (const TransitionConst& transition : state.m_arTransitions) {
    // A new one for each transition, so that a transition with many branches cannot use up the
    // slots of the next.
    Prediction prediction{machine};
    prediction.GetNextStateIndex(transition.m_iDestinationState);
    for (const int next : std::span(prediction.states).first(prediction.count)) {
      // State 0 is never prepared ahead. A state behind two transitions is prepared twice, which
      // raises its clips' required count twice.
      if (next != 0 && HasIndex(machine.m_arStates, next))
        PrepareStateAnimationClips(machine.m_arStates[next]);
    }
  }
}

}  // namespace qx
