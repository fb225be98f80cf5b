#pragma once

#include <array>

namespace qx {

// The kind of a massed instance. As an integer it indexes every per-kind array.
enum class AssetType { Asset_Grass, Asset_Tree, Asset_Object, Asset_MAX };
template <class T>
using PerAssetType = std::array<T, static_cast<size_t>(AssetType::Asset_MAX)>;

// What the player does with an instance.
enum class ActionType { Action_None, Action_Pick, Action_Broken, Action_Gather };

}  // namespace qx
