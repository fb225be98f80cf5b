#pragma once

namespace qx {

// Fills what is still empty above the horizon with the environment's sky.
void PaintSkyDome();

}  // namespace qx
