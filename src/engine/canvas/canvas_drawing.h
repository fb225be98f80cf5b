#pragma once

namespace qx {

// Lays out all canvases and hands their graphics to the frame's picture.
void DrawCanvases();

}  // namespace qx
