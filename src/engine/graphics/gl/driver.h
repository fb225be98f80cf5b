#pragma once

#include "engine/graphics/renderer.h"

// The thin layer over OpenGL ES, for this folder's use on the main thread. Assets are copied to the driver
// when they are first used, and again when they have changed.
namespace qx::gl {

// Makes the context if need be, and frees what has been let go. It comes before any other call.
void Start();
std::string DriverName();
bool HasExtension(std::string_view name);

// One of the driver's objects. Any thread may let go of it.
class Object {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Program };

  explicit Object(Kind kind);
  Object(const Object&) = delete;
  ~Object();
  operator uint32_t() const { return id_; }

 private:
  Kind kind_;
  uint32_t id_ = 0;
};

// Textures and targets

// To the active unit, sampled as it asks within the quality settings, but for what `override` says, until it
// is bound again.
void BindTexture(const Texture& texture, SamplingOverride override = {});
void BindImage(int unit, const RenderTexture& texture);
void BindTarget(const RenderTexture& target);
// Draws into the colour of `target` against the depth buffer of `depth_of`, which is of the same size. The
// depth is tested but not written.
void BindTarget(const RenderTexture& target, const RenderTexture& depth_of);
void Clear(std::optional<Color> color, bool depth);
// Stretches it over another target, or without one over the window.
void CopyTarget(const RenderTexture& source, const RenderTexture* destination);

// The shadow map is a row of square cascades, and always lies on its own texture unit.
constexpr int kShadowUnit = 0;
void BeginShadowMap(int cascades, int resolution);
void SelectCascade(int index);
void EndShadowMap();

// Drawing

// The block "Camera" of common.glsl, which explains the members.
struct CameraUniforms {
  Matrix4 world_to_clip, clip_to_world, world_to_light;
  Vector4 camera_position, to_sun, sun_color, ambient_sky, ambient_ground, horizon_color, fog, cascade_ends;
  std::array<Vector4, 4> cascades;
  Vector4 shadow_bias;
  std::array<Vector4, 4> light_positions, light_colors, light_cones;
  Vector4 ambient_equator;
};
void SetCamera(const CameraUniforms& uniforms);
// For a mirrored view, whose triangles all run the other way round.
void SetMirrored(bool mirrored);

// Where a draw's values come from, the strongest first.
class Inputs {
 public:
  Inputs(const Material& material, int pass, const PropertyBlock* block, const ShaderInputs* forced,
         SamplingOverride main_texture = {});

  std::span<const Vector4> Vectors(PropertyId id) const;
  int Int(PropertyId id, int fallback) const;
  const Texture* FindTexture(PropertyId id) const;
  bool HasKeyword(PropertyId keyword) const;

  const Shader& shader;
  const int pass;
  const SamplingOverride main_texture;  // As Draw has it.

 private:
  std::array<const ShaderInputs*, 3> keyword_sources_;
  std::array<const PropertyBlock*, 6> sources_;
};

enum class ProgramKind { Drawing, Compute };
// Chooses the variant and sets its uniforms. False if it does not compile, which is logged once.
bool UseProgram(const Inputs& inputs, ProgramKind kind);

// `forced` holds the pipeline's keywords and render states, which win over all others.
void Submit(const Draw& draw, int pass, const ShaderInputs* forced = nullptr);
void Dispatch(const Material& material, int pass, const Vector3Int& groups);

}  // namespace qx::gl
