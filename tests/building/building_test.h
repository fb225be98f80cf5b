#pragma once

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "tests/units/units_test.h"

namespace qx {

// Pieces with real colliders, owned by the local player "1" unless told otherwise.
class BuildingTest : public UnitsTest {
 protected:
  using StateType = Building::Piece::StateType;
  using SocketBehaviour = Building::Socket::SocketBehaviour;
  using Direction = Building::Socket::SocketBehaviourDirection;
  using Offset = Building::Socket::Offset;
  using Referer = Building::Socket::OffsetRefererType;

  static constexpr const char* kLocalRole = "1";

  BuildingTest() { Units().SetLocalPlayerGuid(kLocalRole, 1); }

  // A placed piece whose one box collider is its box.
  static PieceBehaviour& Piece(const Vector3& position, const Vector3& size = kOne,
                               const std::string& role = kLocalRole, int group = 1,
                               const Quaternion& rotation = kIdentity) {
    SceneObject& object = SceneObject::Create("Piece");
    object.SetPosition(position);
    object.SetRotation(rotation);
    object.AddComponent<BoxCollider>().SetSize(size);
    auto& piece = object.AddComponent<PieceBehaviour>();
    piece.MeshBounds = Bounds::FromSize(kZero, size);
    piece.InitPiece();
    piece.FillInstanceInfo(role, 1, ++last_piece_id_, group, 1, 1, PieceBehaviour::kFullHp,
                           PieceBehaviour::kFullHp);
    Physics::SyncTransforms();
    return piece;
  }

  // A socket of the piece at a local position, which takes pieces of category `accepts`.
  static std::shared_ptr<SocketBehaviour> Socket(PieceBehaviour& piece, const Vector3& local, int accepts = 0,
                                                 Direction direction = Direction::Up, int increaseLayer = 0,
                                                 float radius = 0.5f) {
    auto socket = std::make_shared<SocketBehaviour>();
    const int id = ++last_socket_id_;
    socket->InitSocket(id, &piece, id, radius, direction, true, increaseLayer, 0);
    socket->SetLocalPosition(local);
    socket->PartOffsets.push_back(std::make_shared<Offset>(Offset{Referer::ByCategory, 0, accepts}));
    return socket;
  }

  // The build manager's builder, on its object "BuilderBehaviour".
  static Building::Builder::BuilderBehaviour& Builder() {
    return *BuildManager::Instance().GetBuilderBehaviour();
  }

  static inline int last_piece_id_ = 0, last_socket_id_ = 0;
};

}  // namespace qx
