/*
 * Builds a mesh that carries, in its vertex colours, the way from a base shape to a target shape.
 * Update does this once, when the source meshes are set and the renderer has no mesh yet, and
 * hands the material to the renderer on each call.
 */
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

// Shows a mesh whose vertex colours hold the offsets towards another, for trying a morphing shader.
struct MorphTest : Component {
  void Update() override {
    MeshRenderer& renderer = Object().GetOrAddComponent<MeshRenderer>();
    if (meshBase && meshThiness && meshFat && !renderer.mesh) {
      renderer.mesh = MakeAsset<Mesh>(MeshData{meshBase->positions, meshBase->normals, meshBase->uvs,
                                               ComputeVertexOffset(*meshBase, *meshFat), meshBase->indices});
      renderer.mesh->SetName("morph Mesh");
    }
    renderer.SetSharedMaterial(matetial);
  }

  // Stores the offset's shares of its sum in three channels and sum / (sum + 1) in the fourth. An
  // offset of (1, 2, 1) gives about 0.25, 0.5, 0.25 and 0.8, and a shader gets the sum back as 0.8
  // / (1 - 0.8) = 4. The shares stay within 0 to 1 if no component is negative.
  static std::vector<Color32> ComputeVertexOffset(const Mesh& base, const Mesh& target) {
    std::vector<Color32> colors;
    for (size_t i = 0; i < base.positions.size(); ++i) {
      // Vertices are paired by index; at() throws if the target has fewer.
      const Vector3 offset = target.positions.at(i) - base.positions[i];
      // The small term keeps an unmoved vertex from dividing zero by zero.
      const float sum = offset.x + offset.y + offset.z + 0.0001f;
      colors.push_back(Color32::From(Color::FromVector({offset / sum, sum / (sum + 1)})));
    }
    return colors;
  }

  Ref<Material> matetial;
  Ref<Mesh> meshBase, meshThiness, meshFat;
};

}  // namespace

QX_TYPE(MorphTest, Component) {
  type.Field("matetial", &MorphTest::matetial).Field("meshBase", &MorphTest::meshBase);
  type.Field("meshThiness", &MorphTest::meshThiness).Field("meshFat", &MorphTest::meshFat);
}

}  // namespace qx
