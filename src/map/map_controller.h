#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/util/no_gc_string.h"
#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace qx {

class UiText;
class UnitBase;

// The grid that every map view shares: 24 by 24 cells of 1250 m, rows (along z) named by letters from "A" and
// columns (along x) by numbers from "1". On a map view it writes the player's cell into four texts and, on
// the minimap, keeps the picture centred on him.
class MapController : public Component {
 public:
  static constexpr int kNameCount = 26;

  void Init();
  void Update() override;

  // "B - 3 (50,100)": the row, the column, and the whole metres into the cell along z and along x.
  static std::string GetMapAreaDes(const Vector3& map_pos);
  // A name by index; an index outside the list reads as its nearer end.
  static const std::string& GetMapAreaX(int x);
  static const std::string& GetMapAreaY(int y);
  // The offset of a picture of that size that puts the player's point at its root's origin.
  Vector2 GetMainActorPosByMapSize(float map_width, float map_height) const;
  // Rewrites one of the four texts, only when its value changed. Negative values are left out.
  void SetTextContent(int index, int value);

  static inline float MapWidth = 30000, MapHeight = 30000;  // Metres of the world along x and z.
  static inline int FirstMapCount = 24;                     // Grid cells along each side.
  static inline float TestLoadTime = 0.1f;
  static const std::array<std::string, kNameCount> Xnum, Ynum;

  Handle<UnitBase> MainUnitBase;
  Handle<SceneObject> PosTextItems;  // Its children 0 to 3 hold the texts.
  Handle<SceneObject> AllMapParent;  // The minimap's picture root.
  float MapIconWidth = 16384, MapIconHeight = 16384;
  float MapOneIconWidth = 512, MapOneIconHeight = 512;
  float MaskImageWidth = 1500, MaskImageHeight = 1000;
  float MaskFullWidth = 1024, MaskFullHeight = 1024;  // The visible window, in scaled picture units.
  bool IsBigMap = false;                              // The big map moves its picture itself.
  float TestTime = 0.1f;
  std::array<int, 4> LastPos{-1, -1, -1, -1};
  std::array<std::optional<NoGCString>, 2> NoGcStringCompents;
  std::array<Handle<UiText>, 4> PosTexts;

 private:
  void FollowPlayer();
  static float CellDepth() { return MapHeight / static_cast<float>(FirstMapCount); }
  static float CellWidth() { return MapWidth / static_cast<float>(FirstMapCount); }
};

}  // namespace qx
