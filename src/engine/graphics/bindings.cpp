/*
 * Ties the graphics code into the engine at start-up. RegisterGraphics registers loaders by file
 * ending, adds the debug and drawing steps to the frame loop, and binds classes and enums for Lua.
 * The Bind functions choose the names that scripts see, so renaming one breaks the scripts that
 * use it, even though the C++ still compiles. Where a class names a base, the base is bound first.
 */
#include "engine/assets/asset_loader.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"
#include "engine/graphics/debug_panels.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/lod_group.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/ribbons.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/sky.h"
#include "engine/graphics/terrain.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace qx {
namespace {

using Name = std::string_view;

Ref<Asset> LoadTexture(AssetFile& file) {
  const Ref<Texture> texture = MakeAsset<Texture>(Image::DecodePng(file.Read()));
  // Set before the texture is handed out, so its users find the flag already in place.
  texture->mipmaps = true;
  return texture;
}

void RegisterLoaders() {
  Model::RegisterLoaders();
  // Each entry joins a file ending, the type that it yields and the function that loads it. Stored
  // assets and materials both end in ".json", so the longer ending is what tells them apart.
  RegisterAssetLoader(".png", TypeOf<Texture>(), LoadTexture);
  RegisterAssetLoader(".asset.json", TypeOf<TextureArray>(), LoadStoredAsset);
  RegisterAssetLoader(".material.json", TypeOf<Material>(), Material::Load);
  RegisterAssetLoader(".glsl", TypeOf<Shader>(),
                      [](AssetFile& file) -> Ref<Asset> { return MakeAsset<Shader>(AsText(file.Read())); });
  RegisterAssetLoader(".terrain.asset.bytes", TypeOf<TerrainData>(),
                      [](AssetFile& file) -> Ref<Asset> { return TerrainData::Decode(file.Read()); });
}

void BindMaterials() {
  // The lambdas fix the argument types that the binder must supply from Lua, with names as plain
  // text. Clear takes nothing and is bound directly.
  lua::Class<PropertyBlock>("PropertyBlock")
      .New<>()
      .Method("SetFloat", [](PropertyBlock& self, Name name, float value) { self.SetFloat(name, value); })
      .Method("SetColor", [](PropertyBlock& self, Name name, Color value) { self.SetColor(name, value); })
      .Method("SetVector", [](PropertyBlock& self, Name name, Vector4 value) { self.SetVector(name, value); })
      .Method("SetTexture",
              [](PropertyBlock& self, Name name, Ref<Texture> value) { self.SetTexture(name, value); })
      .Method("GetFloat", [](PropertyBlock& self, Name name) { return self.GetFloat(name); })
      .Method("GetColor", [](PropertyBlock& self, Name name) { return self.GetColor(name); })
      .Method("GetVector", [](PropertyBlock& self, Name name) { return self.GetVector(name); })
      .Method("GetTexture", [](PropertyBlock& self, Name name) { return self.GetTexture(name); })
      .Method("Has", [](PropertyBlock& self, Name name) { return self.Has(name); })
      .Method("Clear", &PropertyBlock::Clear);
  // Built on PropertyBlock, and Material in turn on this, so keep the three in this order. Unlike
  // the other two it has no New, so scripts cannot construct one here.
  lua::Class<ShaderInputs, PropertyBlock>("ShaderInputs")
      .Method("SetKeyword", [](ShaderInputs& self, Name name, bool on) { self.SetKeyword(name, on); })
      .Method("HasKeyword", [](ShaderInputs& self, Name name) { return self.HasKeyword(name); });
  lua::Class<Shader>("Shader").Static("BuiltIn", &Shader::BuiltIn).StaticProperty("globals", &ShaderGlobals);
  // A material is made from a shader, which New requires. Reading "queue" calls Queue(), while
  // writing sets the field, so a change to one side has to consider the other.
  lua::Class<Material, ShaderInputs>("Material")
      .New([](Shader& shader) { return MakeAsset<Material>(shader); })
      .Method("Clone", &Material::Clone)
      .Property("queue", &Material::Queue, [](Material& self, int queue) { self.queue = queue; });
}

void BindAssets() {
  // The names are listed by hand, so a primitive added to the C++ enum stays unknown to Lua until
  // it is added here too.
  lua::Enum<Primitive>("Primitive", {{"Cube", Primitive::Cube},
                                     {"Sphere", Primitive::Sphere},
                                     {"Quad", Primitive::Quad},
                                     {"Plane", Primitive::Plane}});
  // The lambda for "bounds" returns a copy, so a script that alters the result does not alter the
  // mesh. Neither property has a setter.
  lua::Class<Mesh>("Mesh")
      .Static("Of", &Mesh::Of)
      .Property("bounds", [](Mesh& self) { return self.bounds; })
      .Property("vertexCount", [](Mesh& self) { return self.VertexCount(); })
      .Method("BlendShapeIndex", &Mesh::BlendShapeIndex);
  lua::Class<Texture>("Texture").Property("width", &Texture::Width).Property("height", &Texture::Height);
  // Scripts choose just the size. A depth buffer is always included, and the remaining fields of
  // TargetSpec keep their defaults.
  lua::Class<RenderTexture>("RenderTexture").New([](int width, int height) {
    return MakeAsset<RenderTexture>(TargetSpec{.width = width, .height = height, .depth_buffer = true});
  });
}

void BindRenderers() {
  lua::Enum<ShadowCasting>("ShadowCasting");
  // "sharedMaterial" and "material" differ in reading alone: the first calls SharedMaterial, the
  // second OwnMaterial. Assigning to either one goes to SetSharedMaterial. "bounds" and
  // "isVisible" have no setter.
  lua::Class<Renderer>("Renderer")
      .Property("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial)
      .Property(
          "material", [](Renderer& self) { return self.OwnMaterial(); }, &Renderer::SetSharedMaterial)
      .Field("properties", &Renderer::properties)
      .Property("bounds", &Renderer::WorldBounds)
      .Property("isVisible", &Renderer::IsVisible);
  lua::Class<MeshRenderer>("MeshRenderer");
  lua::Class<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Method("GetBlendShapeWeight", &SkinnedMeshRenderer::BlendShapeWeight)
      .Method("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight);
  lua::Class<LodGroup>("LodGroup");
  lua::Class<Terrain>("Terrain").Method("SampleHeight", &Terrain::SampleHeight);
  // The methods act on the emitter, while the two properties only report its state and cannot be
  // assigned.
  lua::Class<ParticleEmitter>("ParticleEmitter")
      .Method("Play", &ParticleEmitter::Play)
      .Method("Stop", &ParticleEmitter::Stop)
      .Method("Clear", &ParticleEmitter::Clear)
      .Method("Emit", &ParticleEmitter::Emit)
      .Property("isAlive", &ParticleEmitter::IsAlive)
      .Property("particleCount", &ParticleEmitter::ParticleCount);
  lua::Class<Line>("Line");
  lua::Class<Trail>("Trail").Method("Clear", &Trail::Clear);
}

void BindCamerasAndLights() {
  lua::Enum<ClearMode>("ClearMode");
  // The plain fields, such as "fieldOfView", are declared with QX_TYPE in camera.cpp; listed here
  // is what is computed or acts. "main" runs the search in Camera::Main and is no stored value.
  // "RenderNow" belongs to Graphics but appears to scripts as a method of the camera.
  lua::Class<Camera>("Camera")
      .StaticProperty("main", &Camera::Main)
      .Property("aspect", &Camera::Aspect)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
      .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
      .Method("RenderNow", &Graphics::RenderNow);
  lua::Enum<LightType>("LightType");
  lua::Enum<LightShadows>("LightShadows");
  lua::Class<Light>("Light");
  lua::Class<Sky>("Sky").StaticProperty("current", &Sky::Current).Property("daylight", &Sky::Daylight);
}

}  // namespace

void RegisterGraphics() {
  RegisterLoaders();
  // Debug drawing begins its frame in the input stage, ahead of its Run in the drawing stage.
  FrameLoop::On(Stage::Input).Add(&DebugDraw::BeginFrame);
  // The debug steps are added ahead of Graphics::DrawFrame in the same stage. Keep this order, so
  // that what they prepare belongs to the frame about to be drawn.
  FrameLoop::On(Stage::Drawing).Add(&DebugDraw::Run);
  FrameLoop::On(Stage::Drawing).Add(&DebugPanels::Run);
  FrameLoop::On(Stage::Drawing).Add(&Graphics::DrawFrame);
  BindMaterials();
  BindAssets();
  BindRenderers();
  BindCamerasAndLights();
}

}  // namespace qx
