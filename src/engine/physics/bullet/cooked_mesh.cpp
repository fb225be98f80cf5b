/*
 * Turns a mesh into Bullet shapes, either a triangle tree for concave collision or a convex hull.
 * The costly part, a TriangleTree or a Hull, is built unscaled, and a cache for each kind keeps it
 * by mesh until the mesh's version or movement number changes. Scale is applied only when a shape
 * is made, so one cooked result serves them all.
 */
#include "engine/physics/bullet/cooked_mesh.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <mutex>

#include "engine/base/block_pool.h"
#include "engine/graphics/mesh.h"

namespace qx::physics {
namespace {

// The compact form of the library's tree cannot number more.
constexpr size_t kMostQuantizedTriangles = 1 << 21;

// It has its own copy of the triangles, since the mesh may be edited or destroyed.
struct TriangleTree {
  // The library keeps pointers into positions and indices, so neither vector may change once this
  // has run. Leftover indices are dropped: 7 make 2 triangles.
  explicit TriangleTree(const Mesh& mesh) : positions(mesh.positions), indices(mesh.indices) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_vertexType = PHY_FLOAT;
    triangles.addIndexedMesh(part);
    shape.emplace(&triangles, indices.size() / 3 < kMostQuantizedTriangles);
  }

  std::vector<Vector3> positions;
  std::vector<uint32_t> indices;
  btTriangleIndexVertexArray triangles;
  // Optional because its constructor builds the tree at once, so the triangles must have been
  // added first. Declared last, it is destroyed before the data that it points to.
  std::optional<btBvhTriangleMeshShape> shape;
};

struct Hull {
  explicit Hull(const Mesh& mesh) {
    btConvexHullComputer computer;
    computer.compute(&mesh.positions[0].x, sizeof(Vector3), static_cast<int>(mesh.positions.size()), 0, 0);
    // Its own corners are snapped to a coarse grid.
    for (int i = 0; i < computer.original_vertex_index.size(); ++i)
      corners.push_back(mesh.positions[computer.original_vertex_index[i]]);
  }

  std::vector<Vector3> corners;
};

// The size test comes first, as the maximum of an empty range is undefined. Passing also proves
// that there are positions, which Hull relies on when it takes the address of the first.
bool IsSound(const Mesh& mesh) {
  return mesh.indices.size() >= 3 && std::ranges::max(mesh.indices) < mesh.positions.size() &&
         std::ranges::all_of(mesh.positions, [](const Vector3& position) { return IsFinite(position); });
}

template <class Cooked>
class Cache {
 public:
  static Cache& Instance() {
    static auto& cache = *new Cache;
    return cache;
  }

  std::shared_ptr<Cooked> Get(const Ref<Mesh>& mesh) {
    // Read before cooking, so that a later edit leaves the entry out of date and the next call
    // cooks again.
    const std::pair version(mesh->Version(), mesh->Movement());
    {
      const std::lock_guard lock(mutex_);
      const auto found = entries_.find(mesh.Untyped());
      if (found != entries_.end() && found->second.version == version) return found->second.cooked;
    }
    // Outside the lock, so that a loading thread never holds the main thread up.
    const auto cooked = IsSound(*mesh) ? std::make_shared<Cooked>(*mesh) : nullptr;
    // Takes the mutex itself, so it must run before the lock below.
    ForgetUnused();
    const std::lock_guard lock(mutex_);
    // Null is stored too, which spares an unsound mesh another check until it changes. If two
    // threads cook the same mesh, the last to finish fills the entry.
    entries_[mesh.Untyped()] = {version, cooked};
    return cooked;
  }

  void ForgetUnused() {
    const std::lock_guard lock(mutex_);
    std::erase_if(entries_, [](const auto& entry) { return entry.first.expired(); });
  }

 private:
  struct Entry {
    std::pair<uint32_t, uint32_t> version;
    std::shared_ptr<Cooked> cooked;
  };

  std::mutex mutex_;
  // Ordered by owner, which stays the same after a mesh has expired. The weak keys keep no mesh
  // alive.
  std::map<std::weak_ptr<Asset>, Entry, std::owner_less<>> entries_;
};

struct ScaledTree final : btScaledBvhTriangleMeshShape {
  // The base is initialised before the member, so shared is still full when it is read here.
  ScaledTree(std::shared_ptr<TriangleTree> shared, const Vector3& scale)
      : btScaledBvhTriangleMeshShape(&*shared->shape, ToBullet(scale)), tree(std::move(shared)) {}

  std::shared_ptr<TriangleTree> tree;
};

}  // namespace

std::shared_ptr<btCollisionShape> MakeMeshShape(const Ref<Mesh>& mesh, const Vector3& scale) {
  const auto tree = Cache<TriangleTree>::Instance().Get(mesh);
  return tree ? MakePooled<ScaledTree>(tree, scale) : nullptr;
}

std::shared_ptr<btCollisionShape> MakeHullShape(const Ref<Mesh>& mesh, const Vector3& scale) {
  const auto hull = Cache<Hull>::Instance().Get(mesh);
  if (!hull) return nullptr;
  auto shape = MakePooled<btConvexHullShape>();
  for (const Vector3& corner : hull->corners) shape->addPoint(ToBullet(corner * scale), false);
  shape->setMargin(kRounding);
  // The points were added without updating the box, so it is computed once here, after the margin
  // that it includes.
  shape->recalcLocalAabb();
  return shape;
}

void ForgetUnusedMeshes() {
  Cache<TriangleTree>::Instance().ForgetUnused();
  Cache<Hull>::Instance().ForgetUnused();
}

}  // namespace qx::physics
