/*
 * Makes materials from a shader, from JSON or from another material. Each starts with its shader's
 * defaults, over which Load writes the file's values and Clone those of its source.
 */
#include "engine/graphics/material.h"

#include "engine/assets/asset_loader.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

// Each four numbers make a vector. A missing fourth number is 1, so that colours may leave their alpha out.
std::vector<Vector4> ReadVectors(const Json::Array& numbers) {
  // The count rounds up: 5 numbers make 2 vectors, the second of them (n, 0, 0, 1).
  std::vector<Vector4> vectors((numbers.size() + 3) / 4, Vector4(0, 0, 0, 1));
  for (size_t i = 0; i < numbers.size(); ++i) vectors[i / 4][static_cast<int>(i % 4)] = numbers[i].AsFloat();
  return vectors;
}

}  // namespace

QX_TYPE(Material, Asset) { type.Field("shader", &Material::shader); }

Material::Material(Ref<Shader> from) : shader(std::move(from)) {
  // The shader is read at once, so it must not be null here, though it may be later.
  static_cast<PropertyBlock&>(*this) = shader->defaults;
}

const Ref<Material>& Material::Default() {
  // The reference is to a heap object that is not deleted, so it outlasts the destruction of other
  // statics.
  static auto& material = *new Ref<Material>(MakeAsset<Material>(Shader::BuiltIn("lit")));
  return material;
}

Ref<Asset> Material::Load(AssetFile& file) {
  const Json json = file.ReadJson();
  const std::string shader_name = json["shader"].IsNull() ? "lit" : json["shader"].AsString();
  // A built-in shader wins over a file of the same name.
  const Ref<Shader> built_in = Shader::BuiltIn(shader_name);
  const Ref<Material> material = MakeAsset<Material>(built_in ? built_in : file.Load<Shader>(shader_name));
  if (const Json* value = json.Find("queue")) material->queue = value->AsInt();
  for (const Json& keyword : json["keywords"].Items()) material->SetKeyword(keyword.AsString(), true);
  // The kind of JSON value decides the kind of property: a string is a texture's path, an array is
  // vectors, the rest is one number.
  for (const auto& [name, value] : json["properties"].Members()) {
    if (value.IsString()) {
      material->SetTexture(name, file.Load<Texture>(value.AsString()));
    } else if (value.IsArray()) {
      material->SetVectors(name, ReadVectors(value.Items()));
    } else {
      material->SetFloat(name, value.AsFloat());
    }
  }
  return material;
}

Ref<Material> Material::Clone() const {
  const Ref<Material> copy = MakeAsset<Material>(shader);
  // This replaces the defaults that the constructor set. Name and queue are not part of
  // ShaderInputs and follow separately.
  static_cast<ShaderInputs&>(*copy) = *this;
  copy->SetName(Name());
  copy->queue = queue;
  return copy;
}

}  // namespace qx
