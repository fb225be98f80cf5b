/*
 * Turns a blend tree and the current parameter values into a list of weighted clips and one
 * blended duration. EvaluateBlendTree walks the nodes once from the root, GetWeight splits a
 * node's weight among its children by blend type, and AddLeaf records the clips reached. The
 * workspace only lends buffers, which are overwritten during the walk. WatchParams follows the
 * same choice of parameters as GetWeight, so a change to what one reads must be made in the other.
 */
#include "animation/state_machine/blend_tree_method.h"

#include "animation/state_machine/animation_set.h"
#include "animation/state_machine/param_mgr.h"
#include "engine/animation/blending.h"

namespace qx {
namespace {

// Maps an angle of 0 to pi onto 0 to 1.
constexpr float c_fInversePI = 0.31830987f;
// Two directions whose determinant is smaller lie on one line, and span no sector.
constexpr float kTinyDeterminant = 1e-6f;
const Vector2 kCentre(0);

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Scales the weights to a sum of 1. If all are zero, every child gets the same share, so four
// children get 0.25 each.
void Normalize(std::span<float> weights) {
  float sum = 0;
  for (const float weight : weights) sum += weight;
  for (float& weight : weights)
    weight = sum > 0 ? weight * (1 / sum) : 1 / static_cast<float>(weights.size());
}

// How much weight neighbour `j` leaves to child `i`. `inputs` has each child's angle and distance to `at`.
float GetWeightFreeformDirectional(const Blend2DDataConst& data, std::span<const Vector2> inputs, int i,
                                   int j, const Vector2& at) {
  // Works in a plane of angle and scaled distance. The input is projected on the line from child i
  // to child j, giving 1 at i and 0 at j. With a pair vector of (1, 0) and an input of (0.25, 0)
  // the result is 0.75.
  const int pair = data.PairIndex(i, j);
  Vector2 between = data.m_avChildPairVectors[pair];
  Vector2 input(inputs[i].x, inputs[i].y * data.m_afChildPairAvgMagInvs[pair]);
  // The centre has no direction, so the stored angle of such a pair means nothing. The angle
  // between the other child and the input takes its place.
  if (data.m_avChildPositions[i] == kCentre) {
    between.x = inputs[j].x;
  } else if (data.m_avChildPositions[j] == kCentre) {
    between.x = inputs[i].x;
  } else if (between.x == 0 || at == kCentre) {
    // For two children in one direction both angles become 0, and distance alone decides. An input
    // at the centre has no angle of its own.
    input.x = between.x;
  }
  return 1 - Dot(between, input) / SqrLength(between);
}

void AddLeaf(const BlendTreeNodeConst& node, int ordinal, float weight, const QXAnimationSet& set,
             BlendTreeOutput& output) {
  const AnimationClip* clip = set.GetAnimtionClipByIndex(node.m_iClipID);
  // The factor stretches the clip: 2 plays at speed 0.5, and a 3 second clip then counts as 6
  // seconds. A negative factor gives a negative speed but still a positive length. A factor of 0
  // plays at speed 1, and a missing clip counts as 1 second long.
  const float speed = node.m_fDuration == 0 ? 1 : 1 / node.m_fDuration;
  output.m_arOutputBlends.push_back(
      {weight, node.m_iClipID, speed, node.m_bMirror, node.m_fCycleOffset, ordinal});
  output.m_fDuration += std::abs((clip ? clip->Length() : 1) * node.m_fDuration) * weight;
}

}  // namespace

void BlendTreeMethod::EvaluateBlendTree(const BlendTreeConst& tree, const QXParamMgr& params,
                                        const QXAnimationSet& set, BlendTreeWorkSpace& workspace,
                                        BlendTreeOutput& output) {
  // Cleared before the empty check, so a reused output keeps nothing from the last tree.
  output.m_arOutputBlends.clear();
  output.m_fDuration = 0;
  if (tree.m_arNodes.empty()) return;
  std::vector<float>& blends = workspace.m_afBlends;
  // Nodes below a parent without weight are not written in the walk, so they must start at zero.
  std::fill_n(blends.begin(), tree.NodeCount(), 0.0f);
  blends[0] = 1;

  float sum = 0;
  // One pass is enough because a parent comes before its children, so a node's weight is final
  // when it is reached.
  for (int i = 0, leaves = 0; i < tree.NodeCount(); ++i) {
    const BlendTreeNodeConst& node = tree.m_arNodes[i];
    // Counted before the weight is tested, so a leaf keeps its ordinal whichever other leaves are
    // playing.
    if (node.IsLeaf()) ++leaves;
    // Written as a negation so that a weight that is not a number is skipped too.
    if (!(blends[i] > 0)) continue;
    if (node.IsLeaf()) {
      AddLeaf(node, leaves - 1, blends[i], set, output);
      sum += blends[i];
    } else if (!node.m_aiChildIndices.empty()) {
      const std::span weights(workspace.m_afTempWeights.data(), node.m_aiChildIndices.size());
      GetWeight(node, params, workspace.m_avChildInputVectors, weights);
      for (size_t j = 0; j < weights.size(); ++j) blends[node.m_aiChildIndices[j]] = weights[j] * blends[i];
    }
  }
  // Two leaves of 2 seconds at weight 0.25 add up to 1 second, and dividing by 0.5 gives 2 again.
  // A sum above 1, possible with direct nodes, is not divided out. With no weight at all the
  // duration is 1, which keeps it from being zero.
  output.m_fDuration = sum == 0 ? 1 : output.m_fDuration / std::min(sum, 1.0f);
}

void BlendTreeMethod::WatchParams(const BlendTreeConst& tree, QXParamMgr& params, int watcher) {
  for (const BlendTreeNodeConst& node : tree.m_arNodes) {
    if (node.IsLeaf() || node.m_aiChildIndices.empty()) continue;
    if (node.m_iBlendType == BlendType::Direct) {
      for (const int32_t id : node.m_rBlendDirectDataConst.m_aiChildBlendEventIDs) params.Watch(id, watcher);
    } else {
      params.Watch(node.m_iBlendEventID, watcher);
      params.Watch(node.m_iBlendEventYID, watcher);
    }
  }
}

void BlendTreeMethod::GetWeight(const BlendTreeNodeConst& node, const QXParamMgr& params,
                                std::span<Vector2> scratch, std::span<float> weights) {
  // The buffer still holds the last node's weights, and some methods return early or write only a
  // few entries.
  std::ranges::fill(weights, 0.0f);
  if (node.m_iBlendType == BlendType::Direct)
    return GetWeightsDirect(node.m_rBlendDirectDataConst, params, weights);
  const float x = params.GetFloatValue(node.m_iBlendEventID);
  if (node.m_iBlendType == BlendType::Simple1D) return GetWeights1D(node.m_rBlend1DDataConst, x, weights);

  const Vector2 at(x, params.GetFloatValue(node.m_iBlendEventYID));
  // A missing parameter leaves all the children at zero, so nothing below this node is listed.
  if (!(at.x > QXParamMgr::kMissing && at.y > QXParamMgr::kMissing)) return;
  const Blend2DDataConst& data = node.m_rBlend2DDataConst;
  if (node.m_iBlendType == BlendType::SimpleDirectionnal2D)
    return GetWeightsSimpleDirectional(data, at, weights);
  if (node.m_iBlendType == BlendType::FreeformCartesian2D)
    return GetWeightsFreeformCartesian(data, at, weights);
  GetWeightsFreeformDirectional(data, at, scratch, weights);
}

void BlendTreeMethod::GetWeights1D(const Blend1DDataConst& data, float at, std::span<float> weights) {
  const std::vector<float>& thresholds = data.m_afChildThresholds;
  if (thresholds.empty()) return;
  // Beyond the ends the outermost child holds: with thresholds 0, 1 and 3, an input of 5 counts as
  // 3.
  at = Clamp(at, thresholds.front(), thresholds.back());
  for (size_t i = 0; i < weights.size(); ++i) weights[i] = ThresholdWeight(thresholds, i, at);
}

void BlendTreeMethod::GetWeightsSimpleDirectional(const Blend2DDataConst& data, Vector2 at,
                                                  std::span<float> weights) {
  const std::vector<Vector2>& positions = data.m_avChildPositions;
  // A single child takes everything wherever it lies. The trailing void() gives the return an
  // expression of the function's own type.
  if (positions.size() == 1) return std::ranges::fill(weights, 1.0f), void();

  // The child at the centre, and the nearest on each side of the direction.
  int centre = kNoIndex;
  std::array<int, 2> nearest{kNoIndex, kNoIndex};
  std::array<float, 2> best{-kInfinity, -kInfinity};
  for (int i = 0; i < data.ChildCount(); ++i) {
    if (positions[i] == kCentre) {
      if (centre == kNoIndex) {
        centre = i;
      } else if (at != kCentre) {
        return;
      }
    } else if (at != kCentre) {
      const Vector2 direction = Normalized(positions[i]);
      // The sign tells on which side of the child the input lies. A child exactly in line with it
      // falls to the second side.
      const int side = Cross(direction, at) > 0 ? 0 : 1;
      // The input's length scales every product alike, so it need not be normalised to find the
      // nearest direction.
      if (Dot(direction, at) > best[side]) best[side] = Dot(direction, at), nearest[side] = i;
    }
  }

  float centre_weight = 1;
  const auto [a, b] = nearest;
  // With no child on one side there is no sector, and the whole weight goes to the centre below.
  const float determinant = a == kNoIndex || b == kNoIndex ? 0 : Cross(positions[a], positions[b]);
  if (std::abs(determinant) > kTinyDeterminant) {
    // Solves at = x * a + y * b. For a = (1, 0), b = (0, 1) and an input of (0.25, 0.5), the
    // shares are 0.25 and 0.5, and the centre keeps 0.25.
    Vector2 shares = Vector2(Cross(at, positions[b]), Cross(positions[a], at)) / determinant;
    centre_weight = 1 - shares.x - shares.y;
    // Past the line between the two children the shares are scaled back to a sum of 1: an input of
    // (1, 1) in that example gives 0.5 and 0.5.
    if (centre_weight < 0) shares /= shares.x + shares.y;
    // A rest above 1 means that the shares sum to less than zero, so the centre takes all.
    if (centre_weight > 1) shares = kCentre;
    centre_weight = Clamp01(centre_weight);
    weights[a] = shares.x;
    weights[b] = shares.y;
  }
  if (centre != kNoIndex) {
    weights[centre] = centre_weight;
  } else {
    // Without a child at the centre its part is spread over all children, the two nearest
    // included: a rest of 0.3 adds 0.1 to each of three.
    for (float& weight : weights) weight += centre_weight / static_cast<float>(weights.size());
  }
}

void BlendTreeMethod::GetWeightsFreeformDirectional(const Blend2DDataConst& data, Vector2 at,
                                                    std::span<Vector2> scratch, std::span<float> weights) {
  for (int i = 0; i < data.ChildCount(); ++i) {
    const Vector2& position = data.m_avChildPositions[i];
    const float angle = Angle(position, at) * kDegreesToRadians;
    // Angle gives no sign, so the determinant supplies the side.
    scratch[i] = {Cross(position, at) < 0 ? -angle : angle, Length(at) - data.m_afChildMagnitudes[i]};
  }
  for (int i = 0; i < data.ChildCount(); ++i) {
    // Direction alone already limits a child: at a right angle it gets at most 0.5, and opposite
    // to the input nothing.
    float weight = 1 - std::abs(scratch[i].x) * c_fInversePI;
    for (const int j : data.m_arChildNeighborLists[i].m_aiNeighbors) {
      weight = std::min(weight, GetWeightFreeformDirectional(data, scratch, i, j, at));
      // Further neighbours could only lower it, so the search can stop.
      if (weight <= 0) break;
    }
    weights[i] = std::max(weight, 0.0f);
  }
  Normalize(weights);
}

void BlendTreeMethod::GetWeightsFreeformCartesian(const Blend2DDataConst& data, Vector2 at,
                                                  std::span<float> weights) {
  for (int i = 0; i < data.ChildCount(); ++i) {
    const Vector2 offset = at - data.m_avChildPositions[i];
    float weight = 1;
    for (const int j : data.m_arChildNeighborLists[i].m_aiNeighbors) {
      const int pair = data.PairIndex(i, j);
      if (j != i)
        weight = std::min(
            weight, 1 - Dot(data.m_avChildPairVectors[pair], offset) * data.m_afChildPairAvgMagInvs[pair]);
    }
    weights[i] = std::max(weight, 0.0f);
  }
  Normalize(weights);
}

void BlendTreeMethod::GetWeightsDirect(const BlendDirectDataConst& data, const QXParamMgr& params,
                                       std::span<float> weights) {
  float total = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    const float value = params.GetFloatValue(data.m_aiChildBlendEventIDs[i]);
    weights[i] = std::max(value, 0.0f);
    total += value;
  }
  // Only a total above 1 is scaled down: 1 and 3 become 0.25 and 0.75. Smaller totals stay as they
  // are, so a direct node can pass on less than its full weight.
  if (total > 1 && data.m_bNormalizeBlendValues) {
    for (float& weight : weights) weight /= total;
  }
}

}  // namespace qx
