#include "engine/physics/bullet/capsule_mover.h"

#include "engine/physics/bullet/collider_tree.h"
#include "engine/scene/scene_object.h"

namespace qx::physics {
namespace {

const btVector3 kUpward(0, 1, 0);

// Metres. Less is not worth moving.
constexpr double kLeastMove = 1e-6;
// Metres that rounding may eat of the skin before it is restored.
constexpr double kSkinTolerance = 1e-3;
// A floor and two walls, with some to spare for the seams between them.
constexpr int kMostSlides = 6;
constexpr int kMostPushes = 8;
// Metres past an edge at which the surface that it belongs to is looked for.
constexpr double kEdgeProbe = 0.02;
// Metres around the reach of a move within which its queries look first, more than its pushes out of
// overlaps.
constexpr double kNearMargin = 0.1;

btVector3 Level(const btVector3& v) { return {v.x(), 0, v.z()}; }

class Mover {
 public:
  Mover(const CharacterController& controller, const Placed& start, const Extent& extent)
      : self_(controller.Object()),
        probe_{static_cast<const btConvexShape*>(start.shape), start.pose},
        queries_(probe_, extent),
        bounds_(queries_.BoundsOf(probe_)),
        filter_{LayersBlocking(self_.Layer()), Triggers::Ignore},
        trail_(controller.NeighbourhoodTrail()),
        skin_(std::max<double>(controller.skin_width, kSkinTolerance)),
        step_height_(controller.step_offset),
        least_floor_normal_(controller.LeastFloorNormal()),
        was_grounded_(controller.IsGrounded()) {}

  MoveResult Move(const btVector3& motion) {
    // Each move makes a few queries, all near where it began.
    const Physics::Neighbourhood near(Bounds().Grown(motion.length() + step_height_ + skin_ + kNearMargin),
                                      filter_.layers, &trail_);
    LeaveOverlaps();
    if (motion.y() > 0 && Advance(kUpward * motion.y())) state_.flags |= kCollidedAbove;
    // Stepping up in the middle of a jump would add to its height.
    Walk(Level(motion), motion.y() <= 0 || was_grounded_);
    if (motion.y() < 0) Descend(-motion.y());
    return state_;
  }

 private:
  struct Hit : Contact {
    const Proxy* proxy;
  };

  bool IsFloor(const btVector3& normal) const { return normal.y() >= least_floor_normal_; }
  bool IsOwn(const Proxy& proxy) const { return proxy.collider.Object().IsWithin(self_); }
  // In pairs, as the box is read next.
  Box Bounds() const {
    const btVector3& by = state_.offset;
    return {InPairs(bounds_.min.x() + by.x(), bounds_.min.y() + by.y(), bounds_.min.z() + by.z()),
            InPairs(bounds_.max.x() + by.x(), bounds_.max.y() + by.y(), bounds_.max.z() + by.z())};
  }

  // Goes straight until the skin touches something, and takes what it went off `motion`.
  std::optional<Hit> AdvanceAlong(btVector3& motion) {
    double length = motion.length();
    if (length < kLeastMove) return std::nullopt;
    const btVector3 direction = motion / length;
    const Probe probe = probe_.Moved(state_.offset);
    std::optional<Hit> first;
    ColliderTree::Instance().ForEachAlong(
        Bounds().Grown(skin_), direction, length, filter_, [&](Proxy& proxy, double) {
          if (IsOwn(proxy)) return;
          if (const auto contact = Cast(probe, direction, length, proxy.Target(), skin_, &queries_)) {
            first = Hit{*contact, &proxy};
            length = contact->travel;
          }
        });
    state_.offset += direction * length;
    motion -= direction * length;
    return first;
  }
  std::optional<Hit> Advance(btVector3 motion) { return AdvanceAlong(motion); }

  void LeaveOverlaps() {
    for (int push = 0; push < kMostPushes; ++push) {
      const Probe probe = probe_.Moved(state_.offset);
      Contact deepest;
      ColliderTree::Instance().ForEachIn(Bounds(), filter_, [&](Proxy& proxy) {
        if (IsOwn(proxy)) return;
        ForEachContact(
            probe, proxy.Target(), 0,
            [&](const Contact& contact) {
              if (!contact.from_behind && contact.gap < deepest.gap) deepest = contact;
            },
            &queries_);
      });
      if (deepest.gap == 0) return;
      // Straight up out of a floor: along its normal the capsule would creep downhill.
      const btVector3 way_out = IsFloor(deepest.normal) ? kUpward / deepest.normal.y() : deepest.normal;
      state_.offset += way_out * (skin_ - deepest.gap);
    }
  }

  void Walk(const btVector3& motion, bool may_step) {
    const MoveResult start = state_;
    SlideLevel(motion);
    if (!(state_.flags & kCollidedSides) || !may_step || step_height_ <= 0) return;

    const MoveResult blocked = std::exchange(state_, start);
    const bool landed = StepOver(motion);
    if (!landed || (state_.offset - blocked.offset).dot(motion.normalized()) < kRounding) state_ = blocked;
  }

  // Rides up floors at full level speed, and slides along walls without climbing them.
  void SlideLevel(const btVector3& motion) {
    btVector3 rest = motion, floor = kUpward, last_wall(0, 0, 0);
    for (int slide = 0; slide < kMostSlides; ++slide) {
      // Made whole, in pairs: a number set on its own would hold up the cast's reading of the vector.
      rest = InPairs(rest.x(), std::max(-Level(floor).dot(rest) / floor.y(), 0.0), rest.z());
      const std::optional<Hit> hit = AdvanceAlong(rest);
      if (!hit) return;
      if (IsFloor(hit->normal)) {
        state_.flags |= kCollidedBelow;
        floor = hit->normal;
        continue;
      }
      state_.flags |= kCollidedSides;
      if (Level(hit->normal).fuzzyZero()) return;
      const btVector3 wall = Level(hit->normal).normalized();
      rest = Level(rest) - wall * std::min(wall.dot(rest), 0.0);
      // In a corner, each wall would hand the capsule back to the other.
      if (rest.dot(last_wall) < -kLeastMove || rest.dot(motion) <= 0) return;
      last_wall = wall;
    }
  }

  // Up, along and down again. False if it comes down on something that is no step.
  bool StepOver(const btVector3& motion) {
    const double start = state_.offset.y(), highest = Bounds().min.y() + step_height_ + kSkinTolerance;
    Advance(kUpward * step_height_);
    SlideLevel(motion);
    const std::optional<Hit> hit = Advance(kUpward * (start - state_.offset.y()));
    if (!hit) return true;
    state_.flags |= kCollidedBelow;
    return hit->point.y() <= highest && Supports(*hit);
  }

  // The capsule's round end meets the edge of a step with a steep normal, though the step itself is level.
  bool Supports(const Hit& hit) const {
    if (IsFloor(hit.normal)) return true;
    const btVector3 above = hit.point - Level(hit.normal).normalized() * kEdgeProbe + kUpward * kEdgeProbe;
    const auto top = CastRay(above, -kUpward, 2 * kEdgeProbe, hit.proxy->Target());
    return top && IsFloor(top->normal);
  }

  void Descend(double drop) {
    btVector3 rest = kUpward * -drop;
    for (int slide = 0; slide < kMostSlides && rest.y() < 0; ++slide) {
      const std::optional<Hit> hit = AdvanceAlong(rest);
      if (!hit) return;
      state_.flags |= kCollidedBelow;
      if (IsFloor(hit->normal) && hit->gap < skin_ - kSkinTolerance)
        Advance(kUpward * ((skin_ - hit->gap) / hit->normal.y()));
      if (Supports(*hit)) return;
      rest -= hit->normal * hit->normal.dot(rest);
    }
  }

  const SceneObject& self_;
  const Probe probe_;
  // All the move's queries lie near where it began, and nothing changes while it lasts.
  MoveQueries queries_;
  const Box bounds_;
  const Filter filter_;
  Trail& trail_;
  const double skin_, step_height_, least_floor_normal_;
  const bool was_grounded_;
  MoveResult state_;
};

}  // namespace

MoveResult MoveCapsule(const CharacterController& controller, const Placed& start, const btVector3& motion) {
  // The shape that the controller was last placed with is mostly the one that it moves with.
  const Proxy& proxy = controller.GetProxy();
  return Mover(controller, start, proxy.solid.get() == start.shape ? proxy.extent : Extent(*start.shape))
      .Move(motion);
}

}  // namespace qx::physics
