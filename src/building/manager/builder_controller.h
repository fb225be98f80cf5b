#pragma once

#include "engine/base/callback.h"

namespace qx {

class PieceBehaviour;

// The scripts' door into the building system, and the callbacks by which it answers them.
// TODO(building): the facade's operations.
class BuilderController {
 public:
  using PieceCallBack = Callback<void(PieceBehaviour*)>;

  static inline PieceCallBack OnEditorPreviewChangeCallBack;
  static inline PieceCallBack OnNormalPreviewChangeCallBack;
  // After each piece that a server record placed or refilled; with null when none was made.
  static inline PieceCallBack OnAddedPieceByServerInitCallBack;
  static inline float TerritorySize = 75;                  // Metres from a territory's origin to its edge.
  static inline float TerritoryLineRendererInterval = 10;  // Metres between the posts of its boundary line.
};

}  // namespace qx
