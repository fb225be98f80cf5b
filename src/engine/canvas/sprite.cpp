/*
 * Finds the area and texture of sprites, whether they stand alone, belong to an atlas or borrow
 * from one loaded later. Resolve raises the shared Requested event, and the answer fills the
 * sprite in.
 */
#include "engine/canvas/sprite.h"

#include "engine/graphics/texture.h"
#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(Sprite, Asset) {
  type.Field("texture", &Sprite::texture).Field("rect", &Sprite::rect).Field("border", &Sprite::border);
  type.Field("atlas", &Sprite::atlas);
}

QX_TYPE(SpriteAtlas, DataAsset) {
  type.Field("texture", &SpriteAtlas::texture).Field("sprites", &SpriteAtlas::sprites);
}

Rect Sprite::Area() const {
  if (!texture || (rect.width > 0 && rect.height > 0)) return rect;
  return {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

void Sprite::Resolve() {
  if (atlas.empty()) return;
  SpriteAtlas::Requested().FireGuarded(
      std::exchange(atlas, {}), [self = Ref<Sprite>(*this)](Ref<SpriteAtlas> loaded) {
        const Ref<Sprite> packed = self && loaded ? loaded->GetSprite(self->Name()) : nullptr;
        if (!packed) return;
        self->texture = packed->texture;
        self->rect = packed->rect;
        self->border = packed->border;
      });
}

Event<const std::string&, SpriteAtlas::Answer>& SpriteAtlas::Requested() {
  static auto& event = *new Event<const std::string&, Answer>;
  return event;
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  const Ref<Sprite>* sprite = FindValue(sprites, name);
  return sprite ? *sprite : nullptr;
}

void SpriteAtlas::OnLoaded() {
  for (auto& [name, sprite] : sprites) {
    if (!sprite) throw Error("the sprite \"{}\" is empty", name);
    // One with a file of its own is shared, and complete already.
    if (!sprite->SourcePath().empty()) continue;
    // The key becomes the name.
    sprite->SetName(name);
    if (!sprite->texture) sprite->texture = texture;
  }
}

}  // namespace qx
