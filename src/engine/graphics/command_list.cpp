/*
 * Writes drawing steps down as plain records in one ordered list and later plays them back through
 * the driver. A draw also copies its matrices, and its property block if it has one, into arrays
 * shared by the whole list, and its record refers to them by index. Run visits the records in the
 * order they were added, with a small context that lives for that one run. It changes none of the
 * arrays, so the same list can be run again until Clear empties it.
 */
#include "engine/graphics/command_list.h"

#include "engine/base/time.h"
#include "engine/graphics/gl/driver.h"

namespace qx {
namespace {

// Called while the list runs, because the material's shader is read only then. When it throws, the
// steps before it have already been carried out.
void CheckPass(const Material& material, int pass) {
  if (!HasIndex(material.shader->passes, pass))
    throw Error("the material \"{}\" has no such pass", material.Name());
}

// What every draw of a list is given: it has no light.
const ShaderInputs& Unlit() {
  // Made on first use and never freed, so the reference stays good even while other statics are
  // being destroyed.
  static const ShaderInputs& inputs = *[] {
    auto* made = new ShaderInputs;
    made->SetKeyword("_MAIN_LIGHT_SHADOWS_OFF", true);
    return made;
  }();
  return inputs;
}

// Joins several lambdas into one callable, from which std::visit picks the case by the record's
// type. A new kind of command without a case in Run does not compile.
template <class... Cases>
struct Overloads : Cases... {
  using Cases::operator()...;
};
template <class... Cases>
Overloads(Cases...) -> Overloads<Cases...>;

}  // namespace

// The state of a single run. Run makes a new one each time, so a target set in an earlier run does
// not count for the next.
struct CommandList::Context {
  void SetViewProjection(const Matrix4& world_to_clip) {
    // The inverse is taken here, so a matrix that has none would give the shaders a useless
    // clip_to_world.
    gl::CameraUniforms uniforms{.world_to_clip = world_to_clip, .clip_to_world = glm::inverse(world_to_clip)};
    // The fourth component carries the time at which the list runs, not the time at which it was
    // filled.
    uniforms.camera_position.w = static_cast<float>(Time::Now());
    // White from every side, so multiplying by the ambient light leaves a colour as it is.
    uniforms.ambient_sky = uniforms.ambient_ground = uniforms.ambient_equator = kWhite.ToVector();
    gl::SetCamera(uniforms);
  }

  // Without this a clear or draw would land in whatever target happened to be bound before the
  // run.
  void RequireTarget() const {
    if (!has_target) throw Error("a command list draws before it has a target");
  }

  bool has_target = false;
};

void CommandList::SetTarget(Ref<RenderTexture> target) {
  commands_.emplace_back(Targeting{std::move(target)});
}

void CommandList::ClearTarget(const Color& color) { commands_.emplace_back(Clearing{color}); }

void CommandList::SetViewProjection(const Matrix4& world_to_clip) {
  commands_.emplace_back(Viewing{world_to_clip});
}

void CommandList::SetGlobalVector(PropertyId id, const Vector4& value) {
  commands_.emplace_back(GlobalVector{id, value});
}

void CommandList::SetGlobalTexture(PropertyId id, Ref<Texture> texture) {
  commands_.emplace_back(GlobalTexture{id, std::move(texture)});
}

void CommandList::DrawMesh(Ref<Mesh> mesh, const Matrix4& matrix, Ref<Material> material, int pass,
                           const PropertyBlock* block, int sub_mesh) {
  // A single mesh is a span of one matrix. The span points at the caller's matrix, which is enough
  // because AddDraw copies it before returning.
  DrawInstanced(std::move(mesh), {&matrix, 1}, std::move(material), pass, block, sub_mesh);
}

void CommandList::DrawInstanced(Ref<Mesh> mesh, std::span<const Matrix4> matrices, Ref<Material> material,
                                int pass, const PropertyBlock* block, int sub_mesh) {
  // A mark of its own is needed for a draw without a block, since 0 is the index of the first
  // block.
  uint32_t kept = Drawing::kNoBlock;
  if (block) {
    // The index is kept rather than a pointer, because blocks_ may move its contents when a later
    // draw makes it grow.
    kept = TakeBlock();
    blocks_[kept] = *block;
  }
  AddDraw(std::move(mesh), matrices, std::move(material), pass, sub_mesh, kept);
}

void CommandList::Blit(Ref<Texture> source, Ref<RenderTexture> destination, Ref<Material> material,
                       int pass) {
  static auto& copy = *new Ref<Material>(MakeAsset<Material>(Shader::BuiltIn("blit")));
  // Compared without their types, as one is a Texture and the other a RenderTexture. OpenGL leaves
  // the result undefined when a draw samples the texture it writes.
  if (source.Untyped() == destination.Untyped()) throw Error("a texture cannot be blitted onto itself");
  const uint32_t block = TakeBlock();
  blocks_[block].SetTexture(kTextureProperty, std::move(source));
  // Must be added before the draw, since order in the list is order of execution. Later draws keep
  // this target until another is set.
  SetTarget(std::move(destination));
  const Matrix4 place(1);
  AddDraw(Mesh::Of(Primitive::Quad), {&place, 1}, material ? std::move(material) : copy, pass, 0, block);
}

void CommandList::AddDraw(Ref<Mesh> mesh, std::span<const Matrix4> matrices, Ref<Material> material, int pass,
                          int sub_mesh, uint32_t block) {
  // Taken before the insertion. With 5 matrices already held, a draw of 3 gets first 5 and count
  // 3, and so reads places 5 to 7.
  const auto first = static_cast<uint32_t>(matrices_.size());
  matrices_.insert(matrices_.end(), matrices.begin(), matrices.end());
  commands_.emplace_back(Drawing{std::move(mesh), std::move(material), pass, sub_mesh, first,
                                 static_cast<uint32_t>(matrices.size()), block});
}

void CommandList::Dispatch(Ref<Material> material, std::string_view pass, const Vector3Int& groups) {
  // Looked up before the next line moves the material away.
  const int index = material->shader->FindPass(pass);
  commands_.emplace_back(Dispatching{std::move(material), index, groups});
}

uint32_t CommandList::TakeBlock() {
  // After Clear on a list that holds 3 blocks, the next three calls return 0, 1 and 2 without
  // growing the vector, and the fourth adds a block.
  if (blocks_in_use_ == blocks_.size()) blocks_.emplace_back();
  return blocks_in_use_++;
}

void CommandList::Clear() {
  commands_.clear();
  matrices_.clear();
  // Each lets go of its textures, and keeps its room for a later draw.
  for (uint32_t i = 0; i < blocks_in_use_; ++i) blocks_[i].Clear();
  blocks_in_use_ = 0;
}

void CommandList::Run() const {
  gl::Start();
  Context context;
  // Replaces the view that earlier drawing left behind, so that a list without a view of its own
  // draws in clip space.
  context.SetViewProjection(Matrix4(1));
  const auto run = Overloads{
      [&](const Targeting& step) {
        gl::BindTarget(*step.target);
        context.has_target = true;
      },
      [&](const Clearing& step) {
        context.RequireTarget();
        gl::Clear(step.color, true);
      },
      [&](const Viewing& step) { context.SetViewProjection(step.world_to_clip); },
      [](const GlobalVector& step) { ShaderGlobals().SetVector(step.id, step.value); },
      [](const GlobalTexture& step) { ShaderGlobals().SetTexture(step.id, step.texture); },
      [&](const Drawing& step) {
        context.RequireTarget();
        CheckPass(*step.material, step.pass);
        const PropertyBlock* block = step.block == Drawing::kNoBlock ? nullptr : &blocks_[step.block];
        // Formed only now, when the list is no longer being added to, so the pointer into
        // matrices_ holds throughout the call.
        const std::span<const Matrix4> matrices(matrices_.data() + step.first_matrix, step.matrix_count);
        gl::Submit({&*step.mesh, step.sub_mesh, &*step.material, block, matrices}, step.pass, &Unlit());
      },
      [](const Dispatching& step) {
        CheckPass(*step.material, step.pass);
        gl::Dispatch(*step.material, step.pass, step.groups);
      },
  };
  for (const Command& command : commands_) std::visit(run, command);
}

}  // namespace qx
