/*
 * Draws mirrored pictures of the scene, or of the sky alone, and publishes them with a strength in
 * two shader globals. Enabled ReflectionRender components sit in a list that a camera hook walks:
 * for each, RenderFor sets up a hidden mirror camera, draws it at once and puts the shared render
 * state back. SkyReflectionPass does the same with a single sky camera, its texture lasting from
 * BeginCamera to EndCamera. CameraTransparent and UIRender only set how their own camera clears
 * and what it draws.
 */
#include "render/settings/reflection_render.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/light.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "render/settings/camera_render_data.h"
#include "render/settings/render_pipeline.h"

namespace qx {

QX_TYPE(ReflectionRender, Component) {
  type.Field("m_ClipPlaneOffset", &ReflectionRender::m_ClipPlaneOffset);
  type.Field("reflectionPos", &ReflectionRender::reflectionPos);
}
QX_TYPE(CameraTransparent, Component) {}
QX_TYPE(UIRender, Component) {
  type.Field("clearFlag", &UIRender::clearFlag).Field("cullingLayer", &UIRender::cullingLayer);
}

namespace {

constexpr PropertyId kPlanarReflectionTexture = "_PlanarReflectionTexture";
constexpr PropertyId kPlanarReflectionStrength = "_PlanarReflectionStrength";
constexpr PropertyId kFastSky = "_FAST_SKY";

// The mirror matrix of the plane n·x + d = 0.
Matrix4 MirrorOf(const Vector4& plane) {
  const Vector3 n(plane);
  // The matrix is the identity less 2nn^T, with -2dn as its translation, and is right only for a
  // normal of length 1. For the plane y = 3, n is (0, 1, 0) and d is -3, so y becomes 6 - y and a
  // point at 5 lands at 1.
  Matrix4 mirror(1);
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) mirror[column][row] -= 2 * n[row] * n[column];
  for (int row = 0; row < 3; ++row) mirror[3][row] = -2 * plane.w * n[row];
  return mirror;
}

bool SkipsReflection(const Camera& camera) {
  // The mirror is a camera too and sets off the same hook; without this test it would ask for a
  // reflection of its own, and so on without end.
  if (camera.Object().Name() == ReflectionRender::reflectionCameraName) return true;
  const Handle<CameraRenderData> data = camera.Object().GetComponent<CameraRenderData>();
  return data && (data->m_fastRender || data->m_UIOverlay);
}

void HookCameras() {
  // One hook serves all components, however often they are enabled; a second would draw each
  // reflection twice. It stays for the rest of the run and finds an empty list when none is
  // enabled.
  static bool hooked = false;
  if (!std::exchange(hooked, true))
    Graphics::CameraBeginning().Add(&ReflectionRender::ExecutePlanarReflections);
}

}  // namespace

// The mirror's triangles need no culling of their own turned round: a camera with a mirroring matrix has its
// winding flipped where it is drawn.
void PlanarReflectionSettings::Set() {
  // The old values are kept for Restore, so each Set needs its Restore before the next one; a
  // second Set would save the reduced values as if they were the originals.
  _fog = Environment::Current().fog;
  _maxLod = Graphics::Quality().maximum_lod_level;
  _lodBias = Graphics::Quality().lod_bias;
  Environment::Current().fog = false;
  Graphics::Quality().maximum_lod_level = 1;
  // Half of the saved bias, so 2 becomes 1 while the mirror is drawn.
  Graphics::Quality().lod_bias = _lodBias / 2;
  ShaderGlobals().SetKeyword(kFastSky, true);
}

void PlanarReflectionSettings::Restore() const {
  ShaderGlobals().SetKeyword(kFastSky, false);
  Environment::Current().fog = _fog;
  Graphics::Quality().maximum_lod_level = _maxLod;
  Graphics::Quality().lod_bias = _lodBias;
}

void ReflectionRender::OnEnable() {
  // Starts from a clean slate: this also takes the component off the list, so Enlist does not find
  // it there already.
  ReleaseReflection();
  Enlist();
  HookCameras();
}

void ReflectionRender::ReleaseReflection() {
  Delist();
  m_ReflectionTexture = nullptr;
  m_OldReflectionTextureSize = {0, 0};
  // With the strength at zero surfaces stop showing the reflection, whose texture has just been
  // given up.
  ShaderGlobals().SetFloat(kPlanarReflectionStrength, 0);
  if (m_ReflectionCamera) {
    m_ReflectionCamera->target = nullptr;
    m_ReflectionCamera->Object().DestroyNow();
  }
  // Empty handles make UpdateReflectionCamera build a new camera at the next draw.
  m_ReflectionCamera = {};
  m_ReflectionCameraData = {};
}

void ReflectionRender::ExecutePlanarReflections(Camera& camera) {
  if (SkipsReflection(camera)) return;
  const ReflectionQuality quality = RenderPipeline::Asset().Reflection;
  // The sky-only setting is left to SkyReflectionPass.
  if (quality == ReflectionQuality::Diabled || quality == ReflectionQuality::Skybox_SkyPass) return;
  // The list may change while the mirror camera's own hooks run.
  for (size_t i = 0; i < All().size(); ++i) All()[i]->RenderFor(camera);
}

void ReflectionRender::RenderFor(Camera& camera) {
  UpdateReflectionCamera(camera);
  if (!m_ReflectionCamera) return;
  data.Set();
  // The mirror's own hooks set the quality and the frame's light for it, which the real camera then takes
  // back.
  {
    // Saved after data.Set, so this inner restore returns to the reduced settings and data.Restore
    // then to the real camera's. The two must be undone in this order.
    const DrawQuality quality = Graphics::Quality();
    const PipelineState state = PipelineState::Save();
    Graphics::RenderNow(*m_ReflectionCamera);
    state.Restore();
    Graphics::Quality() = quality;
  }
  data.Restore();
  // All components write the same two globals, so with several enabled the last in the list is the
  // one seen.
  ShaderGlobals().SetTexture(kPlanarReflectionTexture, m_ReflectionTexture);
  ShaderGlobals().SetFloat(kPlanarReflectionStrength, 1);
}

void ReflectionRender::UpdateReflectionCamera(Camera& camera) {
  const RenderPipelineAsset& asset = RenderPipeline::Asset();
  reflectionQuality = asset.Reflection;
  const bool everything = reflectionQuality == ReflectionQuality::All_Camera;
  if (!m_ReflectionCamera) {
    // Made once and kept in the persistent scene. Its name is what SkipsReflection recognises it
    // by.
    SceneObject& object =
        SceneObject::Create(std::string(reflectionCameraName), Scenes::Persistent().Holder());
    object.SetTag(std::string(reflectionCameraName));
    object.SetPosition(camera.Object().Position());
    object.SetRotation(camera.Object().Rotation());
    Camera& mirror = object.AddComponent<Camera>();
    mirror.SetEnabled(false);  // It is drawn on demand.
    mirror.clear = ClearMode::Color;
    mirror.depth = -10;
    m_ReflectionCamera = &mirror;
    m_ReflectionCameraData = CameraDataHelper::SetFastCameraData(mirror);
    m_ReflectionCameraData->m_enableCull = everything;
  }

  const Vector2Int pixels = camera.PixelSize();
  const float scale = Graphics::Quality().render_scale * asset.ReflectionTextureScale;
  // A 1920 by 1080 camera at render scale 1 and texture scale 0.5 gets 960 by 540. A side never
  // falls below 1 pixel.
  m_TextureSize = {std::max(1, RoundToInt(static_cast<float>(pixels.x) * scale)),
                   std::max(1, RoundToInt(static_cast<float>(pixels.y) * scale))};
  if (!m_ReflectionTexture || m_TextureSize != m_OldReflectionTextureSize) {
    m_ReflectionTexture = nullptr;
    m_ReflectionTexture = RenderTexture::Temporary(
        {.width = m_TextureSize.x, .height = m_TextureSize.y, .depth_buffer = everything});
    m_OldReflectionTextureSize = m_TextureSize;
  }
  Camera& mirror = *m_ReflectionCamera;
  mirror.target = m_ReflectionTexture;
  m_ReflectionCameraData->m_enableCull = everything;

  mirror.background = camera.background;
  // A camera that clears only depth, or nothing, still needs a full clear here, as the texture is
  // reused and holds the last picture.
  mirror.clear = camera.clear == ClearMode::Sky ? ClearMode::Sky : ClearMode::Color;
  mirror.near_clip = camera.near_clip;
  mirror.orthographic = camera.orthographic;
  mirror.field_of_view = camera.field_of_view;
  mirror.orthographic_size = camera.orthographic_size;
  // A cull distance of zero or less means the camera's own far plane.
  mirror.far_clip = asset.ReflectionCullDistance > 0 ? asset.ReflectionCullDistance : camera.far_clip;
  // Unless the whole scene is to be reflected the mask is empty, and the mirror draws no objects,
  // just its background.
  mirror.culling_mask = everything ? asset.ReflectionLayerMask & ~(1 << LAYER_POSTPROCESS) : 0;
  // The reflection layer is the mirror's alone.
  camera.culling_mask &= ~(1 << LAYER_REFLECTION);

  // The mirror stands where the real camera does and mirrors the world; the near plane lies on the water,
  // so that nothing below it shows in the reflection.
  const Vector3 normal = kUp;
  // The fourth component is minus the plane's height. With reflectionPos.y = 3 and an offset of
  // 0.05 it is -3.05, so a positive offset raises the mirror plane.
  const Vector4 plane(normal, -Dot(normal, reflectionPos) - m_ClipPlaneOffset);
  mirror.Object().SetPosition(camera.Object().Position());
  mirror.Object().SetRotation(camera.Object().Rotation());
  mirror.mirror = MirrorOf(plane);
  mirror.clip_plane = plane;
}

namespace {

// Like the camera below, held in a heap object that is never deleted, so no destructor runs for it
// at exit.
Ref<RenderTexture>& SkyTexture() {
  static auto& texture = *new Ref<RenderTexture>;
  return texture;
}

Handle<Camera>& SkyCamera() {
  static auto& camera = *new Handle<Camera>;
  return camera;
}

}  // namespace

Vector2Int SkyReflectionPass::TextureSize(Vector2Int camera_pixels, float scale) {
  const auto even = [&](int pixels) {
    // Rounded down to an even number, then raised to at least 2: 1170 at scale 0.5 is 585 and
    // becomes 584.
    return std::max(2, static_cast<int>(static_cast<float>(pixels) * scale) / 2 * 2);
  };
  return {even(camera_pixels.x), even(camera_pixels.y)};
}

const Ref<RenderTexture>& SkyReflectionPass::Texture() { return SkyTexture(); }

void SkyReflectionPass::BeginCamera(Camera& camera) {
  if (!SkyCamera()) {
    SceneObject& object = SceneObject::Create("Sky Reflection Camera", Scenes::Persistent().Holder());
    Camera& sky = object.AddComponent<Camera>();
    sky.SetEnabled(false);
    sky.culling_mask = 0;  // The sky alone.
    // With culling off in its data, PipelineWeather::SetSurfaceKeywords returns early for this
    // camera and leaves the global switches alone.
    CameraDataHelper::SetFastCameraData(sky)->m_enableCull = false;
    SkyCamera() = &sky;
  }
  const Vector2Int size = TextureSize(camera.PixelSize(), RenderPipeline::Asset().ReflectionTextureScale);
  SkyTexture() = RenderTexture::Temporary({.width = size.x, .height = size.y});
  Camera& sky = *SkyCamera();
  sky.target = SkyTexture();
  sky.clear = ClearMode::Sky;
  sky.field_of_view = camera.field_of_view;
  sky.near_clip = camera.near_clip;
  sky.far_clip = camera.far_clip;
  sky.Object().SetPosition(camera.Object().Position());
  sky.Object().SetRotation(camera.Object().Rotation());
  // The plane y = 0, so the matrix only turns y into -y.
  sky.mirror = MirrorOf({0, 1, 0, 0});
  {
    // Drawing the sky camera may change the global quality and pipeline state, which the real
    // camera still needs as they were.
    const DrawQuality quality = Graphics::Quality();
    const PipelineState state = PipelineState::Save();
    ShaderGlobals().SetKeyword(kFastSky, true);
    Graphics::RenderNow(sky);
    ShaderGlobals().SetKeyword(kFastSky, false);
    state.Restore();
    Graphics::Quality() = quality;
  }
  ShaderGlobals().SetTexture(kPlanarReflectionTexture, SkyTexture());
  ShaderGlobals().SetFloat(kPlanarReflectionStrength, 1);
}

void SkyReflectionPass::EndCamera(const Camera& camera) {
  // The sky camera's own end must not drop the texture, as BeginCamera has yet to publish it.
  if (!SkyTexture() || SkyCamera().Get() == &camera) return;
  SkyTexture() = nullptr;
  if (SkyCamera()) SkyCamera()->target = nullptr;
}

void CameraTransparent::Apply() {
  // Looked up once and then kept; without a camera on the object nothing happens.
  if (!cachedCamera) cachedCamera = Object().GetComponent<Camera>();
  if (!cachedCamera) return;
  cachedCamera->clear = ClearMode::Color;
  cachedCamera->background = {0, 0, 0, 0};
}

void UIRender::OnEnable() {
  cachedCamera = Object().GetComponent<Camera>();
  if (cachedCamera) addtionalCameraData = CameraDataHelper::SetFastCameraData(*cachedCamera);
}

void UIRender::Update() {
  if (!cachedCamera) return;
  // Indexed by clearFlag: 0 and 1 are the sky, 2 colour, 3 depth, 4 nothing. Values outside are
  // clamped, so -1 acts as 0 and 7 as 4.
  constexpr ClearMode kClearModes[] = {ClearMode::Sky, ClearMode::Sky, ClearMode::Color, ClearMode::Depth,
                                       ClearMode::Nothing};
  // These settings are written again at each update, so a change made to the camera elsewhere does
  // not last.
  cachedCamera->background = {0, 0, 0, 0};
  cachedCamera->far_clip = 250;
  cachedCamera->clear = kClearModes[Clamp(clearFlag, 0, 4)];
  cachedCamera->culling_mask = cullingLayer;
  if (addtionalCameraData) addtionalCameraData->m_fastRender = true;
}

}  // namespace qx
