#include "engine/graphics/pipeline/painter.h"

#include <bit>

#include "engine/base/prefetch.h"
#include "engine/base/time.h"
#include "engine/graphics/light.h"
#include "engine/graphics/pipeline/sky_dome.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

constexpr PropertyId kZTest = "_ZTest", kClipRect = "_ClipRect";
constexpr PropertyId kCameraColor = "_CameraColorTexture", kCameraDepth = "_CameraDepthTexture";
constexpr PropertyId kCameraEffect = "_CameraEffectTexture";
// Shadows fade over this last share of their distance.
constexpr float kShadowFade = 0.2f;

// An item's order as two numbers that compare as it does, the first made of the queue and sorting order and
// the second of the distance and the item's place, so that the sort compares integers alone. A distance is
// never NaN, and -0 ties with +0 as it does in the order. No list holds 2^32 items.
std::pair<uint64_t, uint64_t> Packed(int queue, int sorting_order, float distance, size_t place) {
  const auto signed_key = [](int value) { return uint64_t{static_cast<uint32_t>(value) ^ 0x8000'0000u}; };
  const uint32_t bits = std::bit_cast<uint32_t>(distance == 0 ? 0.0f : distance);
  const uint32_t distance_key = (bits & 0x8000'0000u) != 0 ? ~bits : bits | 0x8000'0000u;
  return {signed_key(queue) << 32 | signed_key(sorting_order), uint64_t{distance_key} << 32 | place};
}

// Sightings name renderers that lie all over the heap, each with its object somewhere else again, and listing
// their draws reads both. A loop over them asks for the renderer and its handle's cell some steps ahead, and
// for the object's pose, which the renderer leads to, half as many, so that their misses overlap instead of
// each waiting for the one before. Fetching reads nothing that drawing depends on.
constexpr size_t kFetchAhead = 8;
// Also the lines of the renderer after its first, which hold its mesh and materials: all of a mesh
// renderer's.
constexpr size_t kRendererBytes = sizeof(MeshRenderer);
template <class SightingAt>
void FetchAhead(size_t count, size_t at, SightingAt sighting) {
  if (at + kFetchAhead < count) sighting(at + kFetchAhead).renderer.Prefetch();
  if (at + kFetchAhead / 2 < count) {
    if (const Renderer* renderer = sighting(at + kFetchAhead / 2).renderer.Get()) {
      Prefetch(reinterpret_cast<const char*>(renderer) + 64, kRendererBytes - 64);
      renderer->Object().PrefetchPose();
    }
  }
}

// The keywords and render states that the pipeline lays over a material's.
struct Forced {
  Forced() {
    no_shadows.SetKeyword("_MAIN_LIGHT_SHADOWS_OFF", true);
    soft_shadows.SetKeyword("_SOFT_SHADOWS", true);
    overlay = depth = no_shadows;
    overlay.SetInt(kZTest, static_cast<int>(DepthTest::Always));
    depth.SetInt(kZTest, static_cast<int>(DepthTest::LessEqual));
    depth.SetInt("_ZWrite", 1);
    depth.SetInt("_ColorWrite", 0);
    two_sided_depth = depth;
    two_sided_depth.SetInt("_Cull", static_cast<int>(CullMode::Off));
    // Effects are tested against the picture's depth, which they leave as it is.
    effect = no_shadows;
    effect.SetInt(kZTest, static_cast<int>(DepthTest::LessEqual));
    effect.SetInt("_ZWrite", 0);
    effect.SetInt("_ColorWrite", 1);
  }

  ShaderInputs no_shadows, soft_shadows, overlay, depth, two_sided_depth, effect;
};

const Forced& GetForced() {
  static const Forced& forced = *new Forced;
  return forced;
}

void SetExtraLights(gl::CameraUniforms& uniforms, const Camera& camera, const View& view) {
  static auto& lights = *new std::vector<std::pair<float, const Light*>>;
  lights.clear();
  for (const Light* light : Light::All()) {
    const Vector3 position = light->Object().Position();
    if (light->type != LightType::Directional && (light->culling_mask & camera.culling_mask) &&
        light->range > 0 && light->intensity > 0 && view.frustum.Touches(position, light->range))
      lights.emplace_back(Distance(position, view.position) - light->range, light);
  }
  std::ranges::sort(lights);
  const int count = std::min({static_cast<int>(lights.size()), Graphics::Quality().extra_lights, 4});
  for (int i = 0; i < count; ++i) {
    const Light& light = *lights[i].second;
    uniforms.light_positions[i] = {light.Object().Position(), 1 / (light.range * light.range)};
    uniforms.light_colors[i] = (light.color * light.intensity).ToVector();
    // A cone is at full strength over its inner half.
    const float edge = std::cos(light.spot_angle * kDegreesToRadians / 2),
                rise = 2 / std::max(1 - edge, 1e-3f);
    uniforms.light_cones[i] =
        light.type == LightType::Spot ? Vector4(light.Object().Forward(), -edge) * rise : Vector4(0, 0, 0, 1);
  }
}

void SetShadows(gl::CameraUniforms& uniforms, const Culler& culled) {
  const std::span<const Cascade> cascades = culled.Cascades();
  if (cascades.empty()) return;
  const float count = static_cast<float>(cascades.size()),
              resolution = static_cast<float>(culled.shadow_resolution);
  for (int i = 0; i < 4; ++i) {
    const size_t index = std::min<size_t>(i, cascades.size() - 1);
    const Cascade& cascade = cascades[index];
    const Vector2 scale = Vector2(1 / count, 1) / (2 * cascade.radius);
    const Vector2 middle((static_cast<float>(index) + 0.5f) / count, 0.5f);
    uniforms.cascades[i] = {scale, middle - cascade.center * scale};
    uniforms.cascade_ends[i] = cascade.end;
  }
  // Surfaces are lifted by about a texel, whose size grows with the distance.
  const float first_texel = 2 * cascades.front().radius / resolution,
              last_texel = 2 * cascades.back().radius / resolution;
  const float distance = culled.setup.shadow_distance;
  uniforms.shadow_bias = {first_texel, 2 * (last_texel - first_texel) / distance, 1 / (count * resolution),
                          1 / resolution};
  uniforms.world_to_light = culled.world_to_light;
  uniforms.to_sun.w = culled.shadow_strength;
  uniforms.fog.z = -1 / (kShadowFade * distance);
  uniforms.fog.w = 1 / kShadowFade;
}

gl::CameraUniforms UniformsFor(const Camera& camera, const Culler& culled) {
  const Environment& environment = Environment::Current();
  gl::CameraUniforms uniforms;
  uniforms.world_to_clip = camera.WorldToClip();
  uniforms.clip_to_world = glm::inverse(uniforms.world_to_clip);
  uniforms.camera_position = {culled.view.position, static_cast<float>(Time::Now())};
  uniforms.to_sun = {-culled.setup.sun_direction, 0};
  uniforms.sun_color = (culled.setup.sun_color * culled.setup.sun_intensity).ToVector();
  const std::array<Color, 3> ambient = environment.AmbientColors();
  uniforms.ambient_sky = ambient[0].ToVector();
  uniforms.ambient_equator = ambient[1].ToVector();
  uniforms.ambient_ground = ambient[2].ToVector();
  uniforms.horizon_color = environment.horizon.ToVector();
  if (environment.fog) {
    uniforms.fog.x = 1 / std::max(environment.fog_end - environment.fog_start, kTinyLength);
    uniforms.fog.y = -environment.fog_start * uniforms.fog.x;
  }
  SetShadows(uniforms, culled);
  SetExtraLights(uniforms, camera, culled.view);
  return uniforms;
}

Draw DrawOf(const Submissions::Instanced& instanced, std::span<const Matrix4> matrices) {
  return {instanced.mesh.Get(),
          instanced.options.sub_mesh,
          instanced.material.Get(),
          &instanced.block,
          matrices,
          instanced.options.receive_shadows};
}

}  // namespace

void Painter::List(Camera& camera, const Culler& culled, bool effects) {
  uniforms_ = UniformsFor(camera, culled);
  SkinnedMeshRenderer::PoseSeen(culled);
  ListCasters(culled);
  Gather(camera, culled, effects);
}

void Painter::Paint(Camera& camera, const Culler& culled, const RenderTexture& target,
                    const RenderTexture* effects) {
  if (!culled.Cascades().empty()) PaintShadowMap(culled, uniforms_);

  gl::BindTarget(target);
  gl::SetCamera(uniforms_);
  gl::SetMirrored(camera.IsMirrored());
  const bool has_sky = camera.clear == ClearMode::Sky;
  if (has_sky) gl::Clear(Environment::Current().horizon, true);
  if (camera.clear == ClearMode::Color) gl::Clear(camera.background, true);
  if (camera.clear == ClearMode::Depth) gl::Clear({}, true);

  const auto transparent = std::ranges::partition_point(
      items_, [](const Item& item) { return std::get<0>(item.order) <= kLastOpaqueQueue; });
  for (const Item& item : std::span(items_.begin(), transparent)) PaintDepth(item);
  for (const Item& item : std::span(items_.begin(), transparent)) PaintItem(item, culled.setup);
  if (has_sky && !camera.orthographic) PaintSkyDome();
  if (effects) PaintEffects(*effects, target);
  for (const Item& item : std::span(transparent, items_.end())) PaintItem(item, culled.setup);
  gl::SetMirrored(false);
}

void Painter::AddCaster(const Draw& draw, ShadowCasting casting) {
  const Material& material = *draw.material;
  if (!material.shader || material.Queue() > kLastOpaqueQueue ||
      !material.HasPass(material.shader->shadow_pass))
    return;
  Caster& caster = casters_.emplace_back(Caster{draw});
  caster.two_sided = casting == ShadowCasting::TwoSided;
  if (draw.matrices.size() == 1) caster.matrix = std::exchange(caster.draw.matrices, {})[0];
}

void Painter::ListCasters(const Culler& culled) {
  casters_.clear();
  cascade_ends_.clear();
  near_instances_.clear();
  View view = culled.view;
  // Room for every caster in each cascade, so that listing them never allocates once warm.
  in_cascade_.reserve(culled.casters.capacity());
  for (const Cascade& cascade : culled.Cascades()) {
    view.frustum = cascade.frustum;
    // Those in this cascade first, from their bounds alone, so that fetching ahead fetches only what is
    // drawn.
    in_cascade_.clear();
    for (const Sighting& caster : culled.casters) {
      if (view.frustum.Touches(caster.bounds)) in_cascade_.push_back(&caster);
    }
    for (size_t i = 0; i < in_cascade_.size(); ++i) {
      FetchAhead(in_cascade_.size(), i, [&](size_t at) -> const Sighting& { return *in_cascade_[at]; });
      const Handle<Renderer>& renderer = in_cascade_[i]->renderer;
      if (!renderer) continue;
      Guarded(
          [&] { renderer->EmitDraws(view, [&](const Draw& draw) { AddCaster(draw, renderer->shadows); }); });
    }
    ListInstancedCasters(culled, cascade);
    cascade_ends_.push_back(casters_.size());
  }
  // The lists have stopped growing.
  for (Caster& caster : casters_) {
    if (caster.instance_count > 0) {
      caster.draw.matrices = std::span(near_instances_).subspan(caster.instances, caster.instance_count);
    } else if (caster.draw.matrices.empty()) {
      caster.draw.matrices = {&caster.matrix, 1};
    }
  }
}

void Painter::ListInstancedCasters(const Culler& culled, const Cascade& cascade) {
  const Submissions& submissions = Submissions::Instance();
  for (const Submissions::Instanced& instanced : submissions.AllInstanced()) {
    if (instanced.options.shadows == ShadowCasting::Off || !culled.Draws(instanced.options.layer) ||
        !instanced.mesh || !instanced.material)
      continue;
    // Most instances lie outside a near cascade.
    const size_t first = near_instances_.size();
    for (const Matrix4& matrix : submissions.MatricesOf(instanced)) {
      if (cascade.frustum.Touches(instanced.mesh->bounds.Transformed(matrix)))
        near_instances_.push_back(matrix);
    }
    if (near_instances_.size() == first) continue;
    const size_t listed = casters_.size();
    AddCaster(DrawOf(instanced, {}), instanced.options.shadows);
    if (casters_.size() == listed) {
      near_instances_.resize(first);
      continue;
    }
    casters_.back().instances = first;
    casters_.back().instance_count = near_instances_.size() - first;
  }
}

void Painter::PaintShadowMap(const Culler& culled, gl::CameraUniforms uniforms) {
  gl::BeginShadowMap(culled.setup.shadow_cascades, culled.shadow_resolution);
  const Forced& forced = GetForced();
  for (size_t index = 0, begin = 0; index < cascade_ends_.size(); begin = cascade_ends_[index++]) {
    gl::SelectCascade(static_cast<int>(index));
    uniforms.world_to_clip = culled.Cascades()[index].world_to_clip;
    gl::SetCamera(uniforms);
    for (const Caster& caster : std::span(casters_).subspan(begin, cascade_ends_[index] - begin)) {
      gl::Submit(caster.draw, caster.draw.material->shader->shadow_pass,
                 caster.two_sided ? &forced.two_sided_depth : &forced.depth);
    }
  }
  gl::EndShadowMap();
}

Painter::Item& Painter::AddItem(int queue, int sorting_order, float distance) {
  const bool opaque = queue <= kLastOpaqueQueue;
  if (std::isnan(distance)) distance = 0;
  return items_.emplace_back(Item{{queue, sorting_order, opaque ? distance : -distance, items_.size()}});
}

void Painter::Gather(Camera& camera, const Culler& culled, bool effects) {
  items_.clear();
  effect_items_.clear();
  const auto add = [&](const Draw& draw, int sorting_order, const Vector3& position) -> Item& {
    Item& item = AddItem(draw.material->Queue(), sorting_order, Distance(position, culled.view.position));
    item.draw = draw;
    return item;
  };
  // Effects keep the order in which they were submitted.
  const auto add_effect = [&](const Draw& draw) -> Item& {
    Item& item = effect_items_.emplace_back(Item{{0, 0, 0, effect_items_.size()}});
    item.draw = draw;
    return item;
  };
  const std::vector<Sighting>& visible = culled.visible;
  for (size_t i = 0; i < visible.size(); ++i) {
    FetchAhead(visible.size(), i, [&](size_t at) -> const Sighting& { return visible[at]; });
    const auto& [renderer, bounds] = visible[i];
    if (!renderer) continue;
    Guarded([&] {
      renderer->EmitDraws(culled.view, [&](const Draw& draw) {
        Item& item = add(draw, renderer->sorting_order, bounds.center);
        if (draw.matrices.size() == 1) item.matrix = std::exchange(item.draw.matrices, {})[0];
      });
    });
  }

  const Submissions& submissions = Submissions::Instance();
  for (const Submissions::Redrawn& redrawn : submissions.redrawn) {
    Renderer* renderer = redrawn.renderer.Get();
    if (!renderer || !culled.Draws(redrawn.layer) || !renderer->IsVisible() || (redrawn.effect && !effects))
      continue;
    const Bounds bounds = renderer->WorldBounds();
    if (!culled.view.frustum.Touches(bounds)) continue;
    Guarded([&] {
      // A renderer repeats its last part for any further materials, which would only draw it twice here.
      const Mesh* drawn = nullptr;
      int last_part = -1;
      renderer->EmitDraws(culled.view, [&](const Draw& draw) {
        if (draw.mesh == drawn && draw.sub_mesh <= last_part) return;
        drawn = draw.mesh;
        last_part = draw.sub_mesh;
        Draw again = draw;
        again.material = redrawn.material.Get();
        again.receive_shadows = false;
        Item& item = redrawn.effect ? add_effect(again) : add(again, renderer->sorting_order, bounds.center);
        if (again.matrices.size() == 1) item.matrix = std::exchange(item.draw.matrices, {})[0];
      });
    });
  }
  for (const Submissions::Instanced& instanced : submissions.AllInstanced()) {
    const std::span<const Matrix4> matrices = submissions.MatricesOf(instanced);
    const Handle<Camera>& only = instanced.options.camera;
    if (instanced.options.shadows == ShadowCasting::ShadowsOnly || !culled.Draws(instanced.options.layer) ||
        !instanced.mesh || !instanced.material || (only.Life().IsBound() && only.Get() != &camera))
      continue;
    if (!instanced.options.effect) {
      add(DrawOf(instanced, matrices), 0, matrices[0][3]);
    } else if (effects) {
      add_effect(DrawOf(instanced, matrices));
    }
  }
  for (const Submissions::Listed& listed : submissions.scene_lists) {
    if (!culled.Draws(listed.layer) || (listed.camera.Life().IsBound() && listed.camera.Get() != &camera))
      continue;
    AddItem(kTransparentQueue, listed.order, Distance(Vector3(listed.to_world[3]), culled.view.position))
        .listed = &listed;
  }

  // An item is nine times the size of its packed order, and a sort moves each many times: the orders are
  // sorted on their own, and each item then moves once to its place. No two orders are equal, since each ends
  // in the item's place as it was made, so the list comes out the same as from sorting the items themselves.
  orders_.clear();
  for (const Item& item : items_)
    std::apply([&](auto... key) { orders_.push_back(Packed(key...)); }, item.order);
  std::ranges::sort(orders_);
  sorted_.clear();
  for (const auto& [first, second] : orders_) sorted_.push_back(items_[second & 0xFFFF'FFFFu]);
  items_.swap(sorted_);
  for (auto* items : {&items_, &effect_items_}) {
    for (Item& item : *items) {
      if (item.draw.matrices.empty()) item.draw.matrices = {&item.matrix, 1};
    }
  }
}

// Each effect is drawn with its material's depth-only pass when it has one, else with its colour pass.
void Painter::PaintEffects(const RenderTexture& effects, const RenderTexture& target) {
  gl::BindTarget(effects, target);
  gl::Clear(Color{0, 0, 0, 0}, false);
  for (const Item& item : effect_items_) {
    const Material& material = *item.draw.material;
    if (!material.shader) continue;
    const int pass = material.HasPass(material.shader->depth_pass) ? material.shader->depth_pass
                                                                   : material.shader->forward_pass;
    if (material.HasPass(pass)) gl::Submit(item.draw, pass, &GetForced().effect);
  }
  gl::BindTarget(target);
}

// A material that only draws at equal depth counts on its depth being laid down first.
void Painter::PaintDepth(const Item& item) {
  const Material& material = *item.draw.material;
  if (material.shader && material.HasPass(material.shader->depth_pass) &&
      DepthTest(TruncateToInt(material.GetFloat(kZTest))) == DepthTest::Equal)
    gl::Submit(item.draw, material.shader->depth_pass, &GetForced().depth);
}

void Painter::PaintItem(const Item& item, const CameraSetup& setup) {
  const Forced& forced = GetForced();
  if (item.listed) return PaintList(*item.listed, &forced.no_shadows);
  const Material& material = *item.draw.material;
  if (!material.shader || !material.HasPass(material.shader->forward_pass)) return;
  const bool shadowed = setup.shadow_cascades > 0 && item.draw.receive_shadows;
  gl::Submit(item.draw, material.shader->forward_pass,
             !shadowed            ? &forced.no_shadows
             : setup.soft_shadows ? &forced.soft_shadows
                                  : nullptr);
}

void Painter::PaintList(const Submissions::Listed& listed, const ShaderInputs* forced) {
  static const Material& plain = *new Material(Shader::BuiltIn("canvas"));
  constexpr Rect kEverywhere{-1e9f, -1e9f, 2e9f, 2e9f};
  const Mesh& mesh = listed.list->GetMesh();
  for (int part = 0; const DrawList::Style& style : listed.list->Styles()) {
    const Rect clip = style.clip.value_or(kEverywhere);
    list_block_.SetTexture(kTextureProperty, style.texture);
    list_block_.SetVector(kClipRect, {clip.Min(), clip.Max()});
    const Material& material = style.material && style.material->shader ? *style.material : plain;
    const Draw draw{.mesh = &mesh,
                    .sub_mesh = part++,
                    .material = &material,
                    .block = &list_block_,
                    .matrices = {&listed.to_world, 1},
                    // The interface draws its pictures about their own size: a lower level would only
                    // blur them.
                    .main_texture = {.clamped = style.clamped, .full_detail = true}};
    gl::Submit(draw, 0, forced);
  }
  list_block_.Clear();
}

void Painter::ComposePicture(Camera& camera, const Culler& culled, const Ref<RenderTexture>& picture,
                             const RenderTexture& target, const Ref<RenderTexture>& effects) {
  // Steps before it may have drawn with other uniforms, and the composition may look through the shadow map.
  const gl::CameraUniforms uniforms = UniformsFor(camera, culled);
  gl::BindTarget(target);
  gl::SetCamera(uniforms);
  compose_block_.SetTexture(kCameraColor, picture);
  compose_block_.SetTexture(kCameraDepth, picture->Depth());
  if (effects) compose_block_.SetTexture(kCameraEffect, effects);
  const Matrix4 identity(1);
  const Draw draw{&*Mesh::Of(Primitive::Quad), 0, &*camera.post_processing, &compose_block_, {&identity, 1}};
  gl::Submit(draw, 0, culled.Cascades().empty() ? &GetForced().no_shadows : nullptr);
  compose_block_.Clear();
}

void Painter::PaintOverlays(const RenderTexture& target) {
  gl::CameraUniforms uniforms;
  uniforms.world_to_clip =
      Compose({-1, -1, 0}, kIdentity, {2.0f / Vector2(target.Width(), target.Height()), 0});
  uniforms.camera_position.w = static_cast<float>(Time::Now());
  gl::BindTarget(target);
  gl::SetCamera(uniforms);
  for (const Submissions::Listed& listed : Submissions::Instance().overlays)
    Guarded([&] { PaintList(listed, &GetForced().overlay); });
}

}  // namespace qx
