#pragma once

#include "engine/base/bytes.h"

// The ways into the client from outside, each as a function of the bytes that come through it. The fuzz
// targets and the regression tests call the same functions. Bad input may throw qx::Error, which is what
// the client itself catches and logs at each of these doors; anything else that escapes is a fault.
namespace qx::fuzz {

// The game server's bytes after the handshake, through the session to the message processor.
void Packets(ByteView input);
// A message that the scripts' codec decodes and converts to the message's own class, and encodes again: a
// packet's type, its command and its body, without the length.
void Messages(ByteView input);
// The launcher's reply.
void Launcher(ByteView input);
// The CDN's profile, a version, a manifest or a force list: the input is read as each of them.
void Manifests(ByteView input);
// A downloaded package, unpacked by the update.
void Archives(ByteView input);
// A downloaded bundle or catalogue, which must be refused unless the publisher signed it.
void Bundles(ByteView input);
// A tile scene, a height map, a terrain, instance data or a grass bake's density texture.
void Tiles(ByteView input);
// An animator controller, an animation set or a state chart.
void Controllers(ByteView input);
// A glTF model, as a model, a template and clips.
void Models(ByteView input);
// A PNG, JPEG or TGA image.
void Images(ByteView input);
// A WAV sound.
void Sounds(ByteView input);
// The JSON of a scene, a template or a material.
void Scenes(ByteView input);

struct Door {
  const char* name;
  void (*enter)(ByteView input);
};
inline constexpr Door kDoors[] = {
    {"packets", Packets},   {"messages", Messages}, {"launcher", Launcher}, {"manifests", Manifests},
    {"archives", Archives}, {"bundles", Bundles},   {"tiles", Tiles},       {"controllers", Controllers},
    {"models", Models},     {"images", Images},     {"sounds", Sounds},     {"scenes", Scenes}};

}  // namespace qx::fuzz
