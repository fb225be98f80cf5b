#pragma once

#include "engine/assets/asset_loader.h"

namespace qx {

// A clip is an animation in a model file ("Models/Hero.glb#Walk"), or a "*.clip.json" that names one and adds
// looping, events and curves.
void RegisterClipLoaders();

}  // namespace qx
