#pragma once

#include "engine/base/function_ref.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

// Which tiles a server position wants. Only tiles without a negative index exist.

// Those within the keep box: the player's own first, then by column and row.
void CollectVisibleSubScenes(const Vector3& position, std::vector<SubSceneIndex>& tiles);

// The block of those `tiles` that are to be loaded or are loaded, and a ring around it, less the loaded ones.
void CollectSketches(std::span<const SubSceneIndex> tiles, FunctionRef<bool(const SubSceneIndex&)> is_loaded,
                     std::vector<SubSceneIndex>& sketches);

}  // namespace qx
