#include "engine/graphics/command_list.h"

#include "engine/base/time.h"
#include "engine/graphics/gl/driver.h"

namespace qx {
namespace {

void CheckPass(const Material& material, int pass) {
  if (!HasIndex(material.shader->passes, pass))
    throw Error("the material \"{}\" has no such pass", material.Name());
}

}  // namespace

struct CommandList::Context {
  Context() { unlit.SetKeyword("_MAIN_LIGHT_SHADOWS_OFF", true); }

  void SetViewProjection(const Matrix4& world_to_clip) {
    gl::CameraUniforms uniforms{.world_to_clip = world_to_clip, .clip_to_world = glm::inverse(world_to_clip)};
    uniforms.camera_position.w = static_cast<float>(Time::Now());
    uniforms.ambient_sky = uniforms.ambient_ground = uniforms.ambient_equator = kWhite.ToVector();
    gl::SetCamera(uniforms);
  }

  void RequireTarget() const {
    if (!has_target) throw Error("a command list draws before it has a target");
  }

  ShaderInputs unlit;
  bool has_target = false;
};

void CommandList::SetTarget(Ref<RenderTexture> target) {
  commands_.push_back([=](Context& context) {
    gl::BindTarget(*target);
    context.has_target = true;
  });
}

void CommandList::ClearTarget(const Color& color) {
  commands_.push_back([=](Context& context) {
    context.RequireTarget();
    gl::Clear(color, true);
  });
}

void CommandList::SetViewProjection(const Matrix4& world_to_clip) {
  commands_.push_back([=](Context& context) { context.SetViewProjection(world_to_clip); });
}

void CommandList::SetGlobalVector(PropertyId id, const Vector4& value) {
  commands_.push_back([=](Context&) { ShaderGlobals().SetVector(id, value); });
}

void CommandList::SetGlobalTexture(PropertyId id, Ref<Texture> texture) {
  commands_.push_back([=](Context&) { ShaderGlobals().SetTexture(id, texture); });
}

void CommandList::DrawMesh(Ref<Mesh> mesh, const Matrix4& matrix, Ref<Material> material, int pass,
                           const PropertyBlock* block, int sub_mesh) {
  DrawInstanced(std::move(mesh), {&matrix, 1}, std::move(material), pass, block, sub_mesh);
}

void CommandList::DrawInstanced(Ref<Mesh> mesh, std::span<const Matrix4> matrices, Ref<Material> material,
                                int pass, const PropertyBlock* block, int sub_mesh) {
  commands_.push_back([=, copies = std::vector(matrices.begin(), matrices.end()),
                       values = block ? *block : PropertyBlock()](Context& context) {
    context.RequireTarget();
    CheckPass(*material, pass);
    gl::Submit({&*mesh, sub_mesh, &*material, &values, copies}, pass, &context.unlit);
  });
}

void CommandList::Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material,
                       int pass) {
  static auto& copy = *new Ref<Material>(MakeAsset<Material>(Shader::BuiltIn("blit")));
  if (source.Untyped() == destination.Untyped()) throw Error("a texture cannot be blitted onto itself");
  PropertyBlock block;
  block.SetTexture(kTextureProperty, std::move(source));
  SetTarget(std::move(destination));
  DrawMesh(Mesh::Of(Primitive::Quad), Matrix4(1), material ? material : copy, pass, &block);
}

void CommandList::Dispatch(Ref<Material> material, std::string_view pass, const Vector3Int& groups) {
  const int index = material->shader->FindPass(pass);
  commands_.push_back([=](Context&) {
    CheckPass(*material, index);
    gl::Dispatch(*material, index, groups);
  });
}

void CommandList::Run() const {
  gl::Start();
  Context context;
  context.SetViewProjection(Matrix4(1));
  for (const auto& command : commands_) command(context);
}

}  // namespace qx
