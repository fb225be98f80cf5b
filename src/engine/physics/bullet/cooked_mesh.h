#pragma once

#include "engine/assets/asset.h"
#include "engine/physics/bullet/shape.h"

namespace qx {
class Mesh;
}

namespace qx::physics {

// Shapes over data that is built once for each mesh. Any thread may call them. They give null for a mesh that
// has nothing to collide with.
std::shared_ptr<btCollisionShape> MakeMeshShape(const Ref<Mesh>& mesh, const Vector3& scale);
std::shared_ptr<btCollisionShape> MakeHullShape(const Ref<Mesh>& mesh, const Vector3& scale);

// Frees what was built for meshes that are gone.
void ForgetUnusedMeshes();

}  // namespace qx::physics
