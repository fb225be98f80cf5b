#include "core/game_util.h"

namespace qx {
namespace {

using L = GameLayer;

constexpr int kSceneLayers =
    L::Mask(L::LAYER_WATER, L::LAYER_TREEAIN, L::LAYER_TREE, L::LAYER_OBJECT, L::LAYER_ROAD, L::LAYER_PROPS,
            L::LAYER_BUNKER, L::LAYER_BUILDING, L::LAYER_BUILDING_FAR, L::LAYER_BUNKER_FAR);
constexpr int kActorLayers =
    L::Mask(L::LAYER_ACTOR, L::LAYER_PLAYER, L::LAYER_LOCALPLAYER, L::LAYER_ATTACK_DETECT, L::LAYER_Workbench,
            L::LAYER_LOCALPLAYER_ATTACK_DETECT);

bool Selects(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & L::Mask(layer)) != 0; }

}  // namespace

bool GameUtil::IsSceneLayer(int layer) { return Selects(kSceneLayers, layer); }
bool GameUtil::IsActorLayer(int layer) { return Selects(kActorLayers, layer); }

}  // namespace qx
