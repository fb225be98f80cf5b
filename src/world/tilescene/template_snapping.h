#pragma once

namespace qx {

class GameAssetTemplate;

// Puts a large template's root, and then its groups and children, on the ground as each of them asks. Where
// no ground is found, a position stays.
void UpdateNormalFix(GameAssetTemplate& large);

}  // namespace qx
