#pragma once

#include "engine/assets/asset.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/math/geometry.h"

namespace qx {

class Texture;

// A part of a texture, from "*.sprite.json", an atlas, or a whole image.
class Sprite : public Asset {
 public:
  // In pixels from the bottom left.
  Rect Area() const;
  // Before its first use: asks for its atlas, once, if it names one.
  void Resolve();

  Ref<Texture> texture;
  Rect rect;       // Empty for the whole texture.
  Vector4 border;  // Left, bottom, right, top: the pixels that a sliced image does not stretch.
  // The tag of an atlas that is not loaded with it, and whose sprite of the same name it stands for.
  std::string atlas;
};

// Named sprites, usually of one texture. "Icons.asset.json#Axe" refers to one of them.
class SpriteAtlas : public DataAsset {
 public:
  // A sprite needs the atlas with this tag. Whoever knows where that lies answers, now or later.
  using Answer = Callback<void(Ref<SpriteAtlas>)>;
  static Event<const std::string&, Answer>& Requested();

  // Missing if there is none of that name.
  Ref<Sprite> GetSprite(std::string_view name) const;
  int SpriteCount() const { return static_cast<int>(sprites.size()); }
  void OnLoaded() override;

  Ref<Texture> texture;  // For the sprites that name none.
  OrderedMap<std::string, Ref<Sprite>> sprites;
};

}  // namespace qx
