#include "engine/graphics/terrain.h"

#include "engine/base/prefetch.h"
#include "engine/graphics/view.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr int kPatchCells = 32, kCoarsestStep = 16;
// Within this many of its own widths from the camera, a patch is as fine as it may be, whatever the pixel
// error: feet must stand on what is drawn.
constexpr float kFullDetailReach = 0.5f;

int PatchCells(const TerrainData& data) { return std::min(kPatchCells, data.Resolution() - 1); }

// The furthest that the true heights lie from a grid that takes only every `step`th.
float ErrorOf(const TerrainData& data, Vector2Int corner, int step) {
  const int cells = PatchCells(data);
  const auto height = [&](int x, int z) { return data.PointAt(corner.x + x, corner.y + z).y; };
  float error = 0;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      const int x0 = x / step * step, z0 = z / step * step;
      const Vector2 within = Vector2(x - x0, z - z0) / static_cast<float>(step);
      const float coarse =
          Lerp(Lerp(height(x0, z0), height(x0 + step, z0), within.x),
               Lerp(height(x0, z0 + step), height(x0 + step, z0 + step), within.x), within.y);
      error = std::max(error, std::abs(coarse - height(x, z)));
    }
  }
  return error;
}

// A strip that hangs from an edge and hides the cracks towards a neighbour of another level.
void AddSkirt(MeshData& mesh, uint32_t first, int stride, int count, float depth) {
  for (int i = 0; i < count; ++i) {
    const uint32_t top = first + i * stride, bottom = mesh.VertexCount();
    mesh.positions.push_back(mesh.positions[top] + kDown * depth);
    mesh.normals.push_back(mesh.normals[top]);
    mesh.uvs.push_back(mesh.uvs[top]);
    if (i > 0) mesh.AddQuad(top - stride, top, bottom, bottom - 1);
  }
}

MeshData BuildPatch(const TerrainData& data, Vector2Int corner, int step, float skirt_depth) {
  const int cells = PatchCells(data) / step, row = cells + 1;
  MeshData mesh;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      const Vector2Int at = corner + Vector2Int(x, z) * step;
      const uint32_t index = mesh.VertexCount();
      mesh.positions.push_back(data.PointAt(at.x, at.y));
      mesh.normals.push_back(data.NormalAt(at.x, at.y));
      mesh.uvs.push_back(Vector2(at) / static_cast<float>(data.Resolution() - 1));
      if (x < cells && z < cells && !data.IsHole(at.x + step / 2, at.y + step / 2))
        mesh.AddQuad(index, index + row, index + row + 1, index + 1);
    }
  }
  AddSkirt(mesh, 0, 1, row, skirt_depth);
  AddSkirt(mesh, cells, row, row, skirt_depth);
  AddSkirt(mesh, row * row - 1, -1, row, skirt_depth);
  AddSkirt(mesh, cells * row, -row, row, skirt_depth);
  return mesh;
}

}  // namespace

QX_TYPE(Terrain, Renderer) {
  type.Field("data", &Terrain::data).Field("pixelError", &Terrain::pixel_error);
  type.Field("finestLevel", &Terrain::finest_level);
}

float Terrain::SampleHeight(const Vector3& position) const {
  const Vector3 origin = Object().Position();
  return origin.y + data->SampleHeight(position.x - origin.x, position.z - origin.z);
}

Bounds Terrain::WorldBounds() const {
  const Bounds local = data ? data->GetBounds() : Bounds{};
  return {local.center + Object().Position(), local.extents};
}

void Terrain::CutIntoPatches() {
  static_assert(1 << (kMostLevels - 1) == kCoarsestStep);
  patched_ = data;
  patched_heights_ = data->HeightsVersion();
  patches_.clear();
  meshes_.clear();
  const int cells = PatchCells(*data), count = (data->Resolution() - 1) / cells;
  for (int i = 0; i < count * count; ++i) {
    Patch& patch = patches_.emplace_back(Vector2Int(i % count, i / count) * cells);
    patch.bounds.center = data->PointAt(patch.corner.x, patch.corner.y);
    for (int z = 0; z <= cells; ++z) {
      for (int x = 0; x <= cells; ++x)
        patch.bounds.Encapsulate(data->PointAt(patch.corner.x + x, patch.corner.y + z));
    }
    for (int step = 1; step <= std::min(cells, kCoarsestStep); step *= 2)
      patch.errors[patch.levels++] = step == 1 ? 0 : ErrorOf(*data, patch.corner, step);
  }
  meshes_.resize(patches_.size() * kMostLevels);
  seen_.reserve(patches_.size());
}

size_t Terrain::LevelFor(const Patch& patch, float distance, const View& view) const {
  size_t level = Clamp(finest_level, 0, static_cast<int>(patch.levels) - 1);
  // However flat the ground is, its shading needs vertices, so each level also has to wait for its distance.
  float reach = patch.bounds.Size().x * kFullDetailReach;
  for (; level + 1 < patch.levels && distance > reach; reach *= 2, ++level) {
    if (patch.errors[level + 1] * view.pixels_per_metre > pixel_error * distance) break;
  }
  return level;
}

void Terrain::EmitDraws(const View& view, FunctionRef<void(const Draw&)> emit) {
  static const Material& plain = *new Material(Shader::BuiltIn("terrain"));
  if (!data) return;
  if (patched_ != data || patched_heights_ != data->HeightsVersion()) CutIntoPatches();
  const Ref<Material> material = SharedMaterial();
  const Vector3 origin = Object().Position();
  const Matrix4 matrix = Compose(origin, kIdentity, kOne);
  // Which patches the view sees, and at which level, depends on nothing that drawing them changes. Finding
  // them all first lets their meshes, which lie apart on the heap and whose state each draw reads, come in
  // together.
  seen_.clear();
  for (size_t i = 0; i < patches_.size(); ++i) {
    const Patch& patch = patches_[i];
    const Bounds bounds{patch.bounds.center + origin, patch.bounds.extents};
    if (!view.frustum.Touches(bounds)) continue;
    const size_t level = LevelFor(patch, Distance(bounds.ClosestPoint(view.position), view.position), view);
    const size_t index = i * kMostLevels + level;
    Prefetch(meshes_[index].Untyped().get(), sizeof(Asset));
    seen_.push_back(index);
  }
  for (const size_t index : seen_) {
    Ref<Mesh>& mesh = meshes_[index];
    if (!mesh) {
      const Patch& patch = patches_[index / kMostLevels];
      const int step = 1 << (index % kMostLevels);
      mesh = MakeAsset<Mesh>(BuildPatch(*data, patch.corner, step, 2 * patch.errors[patch.levels - 1]));
    }
    emit({mesh.Get(), 0, material ? material.Get() : &plain, &properties, {&matrix, 1}, receive_shadows});
  }
}

}  // namespace qx
