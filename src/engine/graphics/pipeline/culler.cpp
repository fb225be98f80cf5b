#include "engine/graphics/pipeline/culler.h"

#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr float kMinRenderScale = 0.1f, kMaxRenderScale = 2;
// Each cascade reaches this many times as far as the one before.
constexpr float kCascadeGrowth = 3.2f;
constexpr size_t kFetchAhead = 8, kConsideredBytes = 40, kBonesAhead = 4, kRootPoseAhead = 2;

// The smallest sphere around the view between two depths: how far ahead its centre is, and its radius. It
// does not change as the camera turns, so the shadows' edges stand still.
std::pair<float, float> SphereAround(const Camera& camera, float near, float far) {
  const float half_diagonal = Length(Vector2(camera.Aspect(), 1)) / 2;
  const float near_reach = camera.ViewHeightAt(near) * half_diagonal;
  const float far_reach = camera.ViewHeightAt(far) * half_diagonal;
  const float spread = (far_reach * far_reach - near_reach * near_reach) / (far - near);
  const float ahead = std::min(far, (near + far + spread) / 2);
  return {ahead, Length(Vector2(far - ahead, far_reach))};
}

bool IsWithin(float distance, float limit) { return limit <= 0 || distance <= limit; }

}  // namespace

void Culler::Run(const Camera& camera) {
  mask_ = camera.culling_mask;
  setup = {};
  const bool begins_picture = camera.clear == ClearMode::Sky || camera.clear == ClearMode::Color;
  if (begins_picture && !camera.target)
    setup.render_scale = Clamp(Graphics::Quality().render_scale, kMinRenderScale, kMaxRenderScale);
  view = {camera.GetFrustum(), camera.Object().Position(), camera.Object().Rotation(),
          static_cast<float>(camera.PixelSize().y) * setup.render_scale / camera.ViewHeightAt(1)};
  SetUpSun(camera);

  visible.clear();
  casters.clear();
  posed.clear();
  // Each renderer is sighted at most once in each list, so room for as many as the list of renderers has
  // room for means that sighting never allocates. Only storage is reserved; what is sighted is the same.
  visible.reserve(Renderer::All().capacity());
  casters.reserve(Renderer::All().capacity());
  posed.reserve(Renderer::All().capacity());
  // Renderers and their objects lie all over the heap. Their slots lie side by side, and tell whether a
  // renderer needs to be looked at.
  if (Renderer::LayersInUse() & static_cast<uint32_t>(mask_)) {
    const std::vector<Renderer*>& all = Renderer::All();
    std::vector<CullSlot>& slots = Renderer::CullSlots();
    for (size_t i = 0; i < all.size(); ++i) {
      // What Consider reads of a renderer, from its shadow casting to a mesh renderer's measured bounds, is
      // fetched some renderers ahead, so that the misses of many overlap, unless it is on a layer that this
      // camera leaves out. So is its first line, which a sighting's handle, the frame that it was seen in
      // and measuring its bounds read. Fetching reads nothing.
      if (const size_t ahead = i + kFetchAhead; ahead < all.size() && Draws(slots[ahead].layer)) {
        Prefetch(&all[ahead]->shadows, kConsideredBytes);
        Prefetch(all[ahead]);
      }
      // A skinned mesh's bounds follow its root bone, which lies elsewhere again: it is fetched in steps
      // over the renderers that come before it.
      if (const size_t ahead = i + kBonesAhead;
          ahead < all.size() && slots[ahead].posed && Draws(slots[ahead].layer))
        static_cast<const SkinnedMeshRenderer*>(all[ahead])->PrefetchBones();
      if (const size_t ahead = i + kRootPoseAhead;
          ahead < all.size() && slots[ahead].posed && Draws(slots[ahead].layer))
        static_cast<const SkinnedMeshRenderer*>(all[ahead])->PrefetchRootPose();
      if (Draws(slots[i].layer)) Consider(*all[i], slots[i], camera);
    }
  }
  setup.visible_renderers = static_cast<int>(visible.size());
  setup.shadow_casters = static_cast<int>(casters.size());
}

void Culler::SetUpSun(const Camera& camera) {
  const Handle<Light> sun = Light::Sun(mask_);
  if (!sun) return;
  setup.sun_direction = sun->Object().Forward();
  setup.sun_color = sun->color;
  setup.sun_intensity = sun->intensity;

  const DrawQuality& quality = Graphics::Quality();
  const float distance = std::min(quality.shadow_distance, camera.far_clip);
  if (!camera.draw_shadows || sun->shadows == LightShadows::None || !(distance > 0)) return;
  setup.shadow_distance = distance;
  setup.shadow_cascades = camera.orthographic ? 1 : Clamp(quality.shadow_cascades, 1, 4);
  setup.soft_shadows = quality.soft_shadows && sun->shadows == LightShadows::Soft;
  shadow_strength = Clamp01(sun->shadow_strength);
  shadow_resolution = Clamp(quality.shadow_resolution, 64, 2048);
  FitCascades(camera, sun->Object().Rotation());
}

void Culler::FitCascades(const Camera& camera, const Quaternion& sun) {
  const Matrix4 turn = glm::mat4_cast(Inverse(sun));
  const auto ahead_in_light = [&](float depth) {
    return MultiplyPoint(turn, view.position + view.rotation * kForward * depth);
  };

  // All cascades share one range of depths, so that a vertex is brought into the light's space only once.
  const auto [middle, reach] = SphereAround(camera, 0, setup.shadow_distance);
  const float first_depth = ahead_in_light(middle).z - 1.5f * reach, depths = 3 * reach;
  world_to_light = Compose({0, 0, -first_depth / depths}, kIdentity, {1, 1, 1 / depths}) * turn;

  float near = 0;
  for (int i = 0; i < setup.shadow_cascades; ++i) {
    Cascade& cascade = cascades_[i];
    cascade.end =
        setup.shadow_distance / std::pow(kCascadeGrowth, static_cast<float>(setup.shadow_cascades - 1 - i));
    const auto [ahead, radius] = SphereAround(camera, std::exchange(near, cascade.end), cascade.end);
    cascade.radius = radius * 1.02f;  // Leaves room for the snapping and the filter.
    // It moves by whole texels, for the same reason that it is a sphere.
    const float texel = 2 * cascade.radius / static_cast<float>(shadow_resolution);
    cascade.center = glm::round(Vector2(ahead_in_light(ahead)) / texel) * texel;
    cascade.world_to_clip =
        Compose({-cascade.center / cascade.radius, -1}, kIdentity, {Vector2(1 / cascade.radius), 2}) *
        world_to_light;
    cascade.frustum = Frustum::Of(cascade.world_to_clip);
    cascade.frustum.planes[4].distance = kInfinity;  // A caster may be any distance towards the sun.
  }
}

// The bounds that were measured last are kept unless they may have changed. Measuring reads the object's
// pose, so that its next change is reported.
const Bounds& Culler::MeasuredBounds(Renderer& renderer, CullSlot& slot) {
  // A mesh's bounds are noted in every frame, also when the bounds are measured for another reason.
  const bool changed =
      slot.watch == BoundsWatch::EveryFrame ||
      (slot.watch == BoundsWatch::MeshBounds && static_cast<MeshRenderer&>(renderer).MeshBoundsChanged());
  if (changed || !slot.measured) {
    slot.bounds = renderer.WorldBounds();
    slot.measured = true;
    if (slot.watch != BoundsWatch::EveryFrame) renderer.Object().LocalToWorld();
  }
  return slot.bounds;
}

void Culler::Consider(Renderer& renderer, CullSlot& slot, const Camera& camera) {
  const int layer = slot.layer;
  const Bounds& bounds = MeasuredBounds(renderer, slot);
  const float distance = Distance(bounds.ClosestPoint(view.position), view.position);
  if (!IsWithin(distance, camera.layer_cull_distances[layer])) return;

  const bool seen = renderer.shadows != ShadowCasting::ShadowsOnly && view.frustum.Touches(bounds);
  const bool casts =
      renderer.shadows != ShadowCasting::Off &&
      IsWithin(distance, Graphics::Quality().layer_shadow_distances[layer]) &&
      std::ranges::any_of(Cascades(), [&](const Cascade& c) { return c.frustum.Touches(bounds); });
  if (!seen && !casts) return;
  if (renderer.lod_group_ && renderer.lod_group_->IsRunning()) {
    const int level = renderer.lod_group_->LevelFor(camera);
    if (level < 0 || !(renderer.lod_levels_ >> level & 1)) return;
  }
  renderer.seen_frame_ = Time::FrameCount();
  if (seen) visible.push_back({renderer, bounds});
  if (casts) casters.push_back({renderer, bounds});
  if (slot.posed) posed.emplace_back(&renderer);
}

}  // namespace qx
