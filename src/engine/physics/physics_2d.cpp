/*
 * Moves jointed bodies in a plane by working on copies. Components add themselves to a shared list
 * when enabled and leave it when disabled. Each step reads the listed bodies into plain states,
 * applies gravity and drag to the velocities, lets the joints correct those velocities over
 * several passes, and only then moves the positions and writes them back. The joints must come
 * after gravity, or its pull would go uncorrected into the positions.
 */
#include "engine/physics/physics_2d.h"

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

// The two velocities are not stored fields, so the declaration carries a body's settings but not
// its motion.
QX_TYPE(Rigidbody2D, Component) {
  type.Field("mass", &Rigidbody2D::mass).Field("linearDrag", &Rigidbody2D::linear_drag);
  type.Field("angularDrag", &Rigidbody2D::angular_drag).Field("gravityScale", &Rigidbody2D::gravity_scale);
  type.Field("isKinematic", &Rigidbody2D::is_kinematic).Field("inertia", &Rigidbody2D::inertia);
}

QX_TYPE(HingeJoint2D, Component) {
  type.Field("connectedBody", &HingeJoint2D::connected_body)
      .Field("anchor", &HingeJoint2D::anchor)
      .Field("connectedAnchor", &HingeJoint2D::connected_anchor);
}

// Allocated once and never freed, so a component that is disabled while the program's statics are
// being destroyed still finds a valid list.
std::vector<Handle<Rigidbody2D>>& Physics2D::Bodies() {
  static auto& bodies = *new std::vector<Handle<Rigidbody2D>>;
  return bodies;
}

std::vector<Handle<HingeJoint2D>>& Physics2D::Joints() {
  static auto& joints = *new std::vector<Handle<HingeJoint2D>>;
  return joints;
}

void Rigidbody2D::OnEnable() { Physics2D::Bodies().emplace_back(this); }
void Rigidbody2D::OnDisable() { std::erase(Physics2D::Bodies(), Handle<Rigidbody2D>(this)); }
void HingeJoint2D::OnEnable() { Physics2D::Joints().emplace_back(this); }
void HingeJoint2D::OnDisable() { std::erase(Physics2D::Joints(), Handle<HingeJoint2D>(this)); }

void Rigidbody2D::AddImpulse(const Vector2& impulse) {
  // Written as a negated comparison so that a NaN mass is refused along with zero and negative
  // ones.
  if (is_kinematic || !(mass > 0) || !IsFinite(Vector3(impulse, 0))) return;
  velocity_ += impulse / mass;
}

namespace {

// How much of a joint's drift is put right in each step. More makes chains shake.
constexpr float kDriftCorrection = 0.2f;

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
// The velocity of a point at offset r on something that turns at w: w = 2 and r = (1, 0) give (0,
// 2).
Vector2 Cross(float w, const Vector2& r) { return {-w * r.y, w * r.x}; }
Vector2 Rotated(const Vector2& v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A body as the step sees it; a pinned point of the world is one that nothing moves.
struct State {
  Rigidbody2D* body = nullptr;
  Vector2 position, velocity;
  float angle = 0, angular_velocity = 0;  // Radians.
  // Zero acts as infinite mass: an impulse multiplied by it changes nothing. Step also takes a
  // zero inverse mass as the sign to leave the body where it is.
  float inverse_mass = 0, inverse_inertia = 0;
  float z = 0;
};

float InertiaOf(const Rigidbody2D& body) {
  return body.inertia > 0 ? body.inertia : body.mass / 6;  // That of a square plate of one unit.
}

State Read(Rigidbody2D& body) {
  State state;
  state.body = &body;
  const Vector3 at = body.Object().LocalPosition();
  state.position = Vector2(at);
  state.z = at.z;
  state.angle = glm::radians(body.Object().LocalEulerAngles().z);
  state.velocity = body.Velocity();
  state.angular_velocity = glm::radians(body.AngularVelocity());
  if (!body.is_kinematic && body.mass > 0) {
    state.inverse_mass = 1 / body.mass;
    state.inverse_inertia = 1 / InertiaOf(body);
  }
  return state;
}

// Points into Step's vector of states, which must not grow once the first link is made.
struct Link {
  State* a;
  State* b;  // Null for a point of the world.
  Vector2 local_a, local_b, world_point;
};

// Finds the one impulse that gives both pinned points the same velocity, plus a little to close
// the drift. For a body of mass 1 and inertia 1/6, pinned to the world at (0, 0.5) and moving at
// (1, 0), k11 is 1 + 6 * 0.25 = 2.5 and the impulse is (0.4, 0). The body is left with velocity
// 0.6 and spin 1.2, and its pinned point with 0.6 - 1.2 * 0.5 = 0.
void Solve(Link& link, float dt) {
  State& a = *link.a;
  static State world;
  State& b = link.b ? *link.b : world;
  const Vector2 ra = Rotated(link.local_a, a.angle);
  const Vector2 rb = link.b ? Rotated(link.local_b, b.angle) : Vector2();
  const Vector2 pb = link.b ? b.position + rb : link.world_point;
  const Vector2 drift = pb - (a.position + ra);  // From the first body's point to the other's.

  const float ma = a.inverse_mass, mb = b.inverse_mass, ia = a.inverse_inertia, ib = b.inverse_inertia;
  // The symmetric matrix that turns an impulse at the pin into the change of the points' relative
  // velocity. The offsets add to it because an impulse off the centre also spins the body.
  const float k11 = ma + mb + ia * ra.y * ra.y + ib * rb.y * rb.y;
  const float k12 = -ia * ra.x * ra.y - ib * rb.x * rb.y;
  const float k22 = ma + mb + ia * ra.x * ra.x + ib * rb.x * rb.x;
  const float determinant = k11 * k22 - k12 * k12;
  // With two immovable bodies the matrix is all zeros and cannot be inverted. The negation catches
  // NaN as well.
  if (!(std::abs(determinant) > 1e-12f)) return;

  const Vector2 closing =
      b.velocity + Cross(b.angular_velocity, rb) - a.velocity - Cross(a.angular_velocity, ra);
  // Positions stay put during the passes, so each pass aims at the same speed, and a step closes a
  // fifth of the drift, not a fifth for each pass: 0.5 becomes about 0.4.
  const Vector2 wanted = -(closing + drift * (kDriftCorrection / dt));
  const Vector2 impulse((k22 * wanted.x - k12 * wanted.y) / determinant,
                        (k11 * wanted.y - k12 * wanted.x) / determinant);
  a.velocity -= impulse * ma;
  a.angular_velocity -= ia * Cross(ra, impulse);
  b.velocity += impulse * mb;
  b.angular_velocity += ib * Cross(rb, impulse);
}

void Write(const State& state) {
  Rigidbody2D& body = *state.body;
  if (body.is_kinematic) return;
  SceneObject& object = body.Object();
  object.SetLocalPosition({state.position, state.z});
  // Only z is replaced, so a tilt about the other two axes is kept.
  Vector3 euler = object.LocalEulerAngles();
  euler.z = glm::degrees(state.angle);
  object.SetLocalEulerAngles(euler);
  body.SetVelocity(state.velocity);
  body.SetAngularVelocity(glm::degrees(state.angular_velocity));
}

}  // namespace

void Physics2D::Step() {
  const float dt = Time::kFixedDelta;
  if (Bodies().empty()) return;
  // Kept from step to step for the sake of their memory.
  static auto& states = *new std::vector<State>;
  static auto& links = *new std::vector<Link>;
  states.clear();
  links.clear();
  for (const Handle<Rigidbody2D>& body : Bodies()) {
    if (body) states.push_back(Read(*body));
  }
  // Null for a body that is not enabled, and for a null argument, since no state has a null body.
  const auto find = [&](const Rigidbody2D* body) -> State* {
    for (State& state : states) {
      if (state.body == body) return &state;
    }
    return nullptr;
  };

  for (State& state : states) {
    if (state.inverse_mass == 0) continue;
    state.velocity += gravity * state.body->gravity_scale * dt;
    // Dividing by 1 + dt * drag, unlike multiplying by 1 - dt * drag, cannot reverse the motion
    // however large the drag.
    state.velocity *= 1 / (1 + dt * std::max(state.body->linear_drag, 0.0f));
    state.angular_velocity *= 1 / (1 + dt * std::max(state.body->angular_drag, 0.0f));
  }

  for (const Handle<HingeJoint2D>& joint : Joints()) {
    if (!joint) continue;
    SceneObject& object = joint->Object();
    State* a = find(object.GetComponent<Rigidbody2D>().Get());
    if (!a) continue;
    Link link{a, nullptr, joint->anchor * Vector2(object.LocalScale()), {}, joint->connected_anchor};
    if (joint->connected_body) {
      link.b = find(joint->connected_body.Get());
      // A joint to a body that is not enabled is skipped, not pinned to the world.
      if (!link.b || link.b == a) continue;
      link.local_b = joint->connected_anchor * Vector2(joint->connected_body->Object().LocalScale());
    }
    links.push_back(link);
  }
  // Settling one joint disturbs its neighbours on the same body, hence the repeated passes. In
  // each, the joint enabled last has the final word.
  for (int i = 0; i < iterations; ++i) {
    for (Link& link : links) Solve(link, dt);
  }

  for (State& state : states) {
    if (state.inverse_mass == 0) continue;
    state.position += state.velocity * dt;
    state.angle += state.angular_velocity * dt;
    Write(state);
  }
}

}  // namespace qx
