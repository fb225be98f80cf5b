#pragma once

#include "animation/state_machine/runtime_records.h"

namespace qx {

class BlendTreeMethod {
 public:
  // Lists the leaves that have weight, in tree order, and gives their blended duration.
  static void EvaluateBlendTree(const BlendTreeConst& tree, const QXParamMgr& params,
                                const QXAnimationSet& set, BlendTreeWorkSpace& workspace,
                                BlendTreeOutput& output);
  // Has `watcher` watch every parameter that an evaluation of the tree may read.
  static void WatchParams(const BlendTreeConst& tree, QXParamMgr& params, int watcher);

  // Each fills `weights`, which start as zeros, for the point `at`. `scratch` has a vector for each child.
  static void GetWeights1D(const Blend1DDataConst& data, float at, std::span<float> weights);
  static void GetWeightsSimpleDirectional(const Blend2DDataConst& data, Vector2 at, std::span<float> weights);
  static void GetWeightsFreeformDirectional(const Blend2DDataConst& data, Vector2 at,
                                            std::span<Vector2> scratch, std::span<float> weights);
  static void GetWeightsFreeformCartesian(const Blend2DDataConst& data, Vector2 at, std::span<float> weights);
  static void GetWeightsDirect(const BlendDirectDataConst& data, const QXParamMgr& params,
                               std::span<float> weights);

 private:
  static void GetWeight(const BlendTreeNodeConst& node, const QXParamMgr& params, std::span<Vector2> scratch,
                        std::span<float> weights);
};

}  // namespace qx
