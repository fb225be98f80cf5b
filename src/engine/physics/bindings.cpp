/*
 * Exposes physics to Lua scripts and hooks it into the frame loop. RegisterPhysics adds the
 * simulation steps and the scene clean-up, then has BindQueries and BindComponents describe the
 * types. The query lambdas translate between the two sides: empty optionals become defaults, an
 * optional hit becomes a flag with a hit, and the buffers that the C++ queries fill become vectors
 * sized to the results.
 */
#include "engine/lua/binder.h"
#include "engine/physics/bullet/cooked_mesh.h"
#include "engine/physics/bullet/simulation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

using Reach = std::optional<float>;
using Mask = std::optional<LayerMask>;

// Scripts have no buffers of their own to pass.
constexpr size_t kMostResults = 64;

// The vector is sized, not just reserved, because the query writes into existing elements through
// a span. The query returns its count, and the resize drops the rest: 3 hits leave 3 items of the
// 64, and no hits an empty vector.
template <class Item, class Query>
std::vector<Item> Collected(Query query) {
  std::vector<Item> items(kMostResults);
  items.resize(query(items));
  return items;
}

// A miss gives false with a default-constructed hit, so the second value is there either way and
// the caller must go by the first.
std::pair<bool, RaycastHit> Answer(const std::optional<RaycastHit>& hit) {
  return {hit.has_value(), hit.value_or(RaycastHit())};
}

void BindQueries() {
  lua::Class<RaycastHit>("RaycastHit")
      .Field("collider", &RaycastHit::collider)
      .Field("point", &RaycastHit::point)
      .Field("normal", &RaycastHit::normal)
      .Field("distance", &RaycastHit::distance)
      .Field("triangleIndex", &RaycastHit::triangle_index);

  lua::Module("Physics")
      .Static("Raycast",
              [](Vector3 origin, Vector3 direction, Reach reach, Mask mask) {
                // An empty reach means no limit and an empty mask means kAllLayers; the other
                // queries that take them follow the same defaults.
                return Answer(Physics::Raycast({origin, direction}, reach.value_or(kInfinity),
                                               mask.value_or(kAllLayers)));
              })
      .Static("RaycastAll",
              [](Vector3 origin, Vector3 direction, Reach reach, Mask mask) {
                return Collected<RaycastHit>([&](std::span<RaycastHit> hits) {
                  // Capturing by reference holds, since Collected runs the lambda before it
                  // returns.
                  return Physics::RaycastAll({origin, direction}, hits, reach.value_or(kInfinity),
                                             mask.value_or(kAllLayers));
                });
              })
      .Static("Linecast",
              [](Vector3 from, Vector3 to, Mask mask) {
                return Answer(Physics::Linecast(from, to, mask.value_or(kAllLayers)));
              })
      .Static("SphereCast",
              [](Vector3 origin, float radius, Vector3 direction, Reach reach, Mask mask) {
                // Scripts pass the radius between origin and direction; the C++ call takes the ray
                // first.
                return Answer(Physics::SphereCast({origin, direction}, radius, reach.value_or(kInfinity),
                                                  mask.value_or(kAllLayers)));
              })
      .Static("OverlapSphere",
              [](Vector3 center, float radius, Mask mask) {
                return Collected<Handle<Collider>>([&](std::span<Handle<Collider>> found) {
                  return Physics::OverlapSphere(center, radius, found, mask.value_or(kAllLayers));
                });
              })
      .Static("SyncTransforms", &Physics::SyncTransforms)
      .Static("SetLayersCollide", &Physics::SetLayersCollide);
}

void BindComponents() {
  // Bound with a getter alone, unlike the velocities below, which also have setters.
  lua::Class<Collider>("Collider").Property("attachedBody", &Collider::AttachedBody);
  lua::Class<BoxCollider>("BoxCollider");
  lua::Class<SphereCollider>("SphereCollider");
  lua::Class<CapsuleCollider>("CapsuleCollider");
  lua::Class<MeshCollider>("MeshCollider");
  lua::Class<TerrainCollider>("TerrainCollider");
  lua::Class<CharacterController>("CharacterController")
      .Method("Move", &CharacterController::Move)
      .Property("isGrounded", &CharacterController::IsGrounded);
  lua::Class<RigidBody>("RigidBody")
      .Property("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity)
      .Property("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity)
      .Method("AddImpulse", &RigidBody::AddImpulse)
      .Method("AddImpulseAt", &RigidBody::AddImpulseAt);

  lua::Class<ContactPoint>("ContactPoint")
      .Field("point", &ContactPoint::point)
      .Field("normal", &ContactPoint::normal)
      .Field("separation", &ContactPoint::separation);
  lua::Class<Collision>("Collision")
      .Field("collider", &Collision::collider)
      .Field("object", &Collision::object)
      .Field("contacts", &Collision::contacts);
}

}  // namespace

void RegisterPhysics() {
  FrameLoop::On(Stage::FixedStep).Add(&physics::StepSimulation);
  FrameLoop::On(Stage::FixedStep).Add(&Physics2D::Step);
  // The scene itself is ignored: the clean-up takes no argument and is not limited to the meshes
  // of one scene.
  Scenes::Unloaded().Add([](Scene&) { physics::ForgetUnusedMeshes(); });
  BindQueries();
  BindComponents();
  lua::Class<Rigidbody2D>("Rigidbody2D")
      .Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Method("AddImpulse", &Rigidbody2D::AddImpulse);
  lua::Class<HingeJoint2D>("HingeJoint2D");
}

}  // namespace qx
