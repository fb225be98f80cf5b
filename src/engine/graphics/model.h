#pragma once

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"

namespace qx {

class AssetFile;
class SceneObject;

// What a binary glTF file holds, in our space. Such files are right-handed and count texture rows from the
// top, so reading and writing negate x, turn the triangles over and flip v.
class Model : public Asset {
 public:
  struct Node {
    std::string name;
    int parent = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = kOne;
    Ref<Mesh> mesh;                        // Nodes may share one.
    std::vector<Ref<Material>> materials;  // One for each sub-mesh, or none.
    std::vector<int> bones;                // Nodes, one for each of the mesh's bind poses.
  };

  struct Channel {
    enum class Target { Position, Rotation, Scale };

    int node = 0;
    Target target = Target::Rotation;
    std::vector<float> times;     // Seconds, rising.
    std::vector<Vector4> values;  // One for each time. A rotation is (x, y, z, w).
    bool stepped = false;
  };

  struct Animation {
    std::string name;
    std::vector<Channel> channels;
  };

  // Throws on damage of any kind, and never opens another file.
  static Ref<Model> Decode(ByteView glb);
  // Of a material it keeps the name, colour, texture, emission, transparency and sidedness.
  Bytes Encode() const;
  // For the loaders of the things inside a file, which share one reading of it.
  static Ref<Model> Of(AssetFile& file);
  // A ".glb" loads as a Template, and with a "#name" as a Mesh or a Material.
  static void RegisterLoaders();

  // A dormant root whose children are the nodes that have no parent.
  std::unique_ptr<SceneObject> BuildTree(std::string root_name) const;
  // The "/" path from that root to a node.
  std::string PathOf(int node) const;

  std::vector<Node> nodes;
  std::vector<Animation> animations;
};

// Between our space and that of the files, in either direction.
inline const Vector3 kMirror{-1, 1, 1};
inline const Vector4 kMirrorRotation{1, -1, -1, 1};
inline Matrix4 Mirrored(const Matrix4& matrix) {
  const Matrix4 mirror = Compose(kZero, kIdentity, kMirror);
  return mirror * matrix * mirror;
}

}  // namespace qx
