/*
 * Turns a shader into programs, one for each kind, pass and set of keywords, and feeds them their
 * values. UseProgram works out the keyword bits, builds the program at its first use, and then
 * sets each listed uniform from Inputs, which searches its sources from strongest to weakest. The
 * programs hang on the shader's own gpu object and so live as long as that does. Texture units are
 * dealt out once, when the uniforms are listed, and later draws only bind textures to them.
 */
#include <GLES3/gl31.h>

#include "engine/base/log.h"
#include "engine/graphics/gl/driver.h"

namespace qx::gl {
namespace {

struct Uniform {
  PropertyId id;
  GLint location, length;
  GLenum type;
  int unit = 0;  // Of a sampler or an image.
};

struct Program {
  Object name{Object::Kind::Program};
  // Stays false after a failed build. The entry is kept, so the shader is neither compiled nor
  // reported again.
  bool works = false;
  std::vector<Uniform> uniforms;
};

// By pass and keyword bits.
using Variants = std::map<std::tuple<ProgramKind, int, uint32_t>, Program>;

bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_ARRAY || type == GL_SAMPLER_3D;
}
bool IsImage(GLenum type) { return type == GL_IMAGE_2D || type == GL_IMAGE_3D; }

const Texture& DefaultTexture(const Shader& shader, PropertyId id) {
  const Ref<Texture>& given = shader.defaults.GetTexture(id);
  return given ? *given : *Texture::White();
}

// Gives each keyword the bit of its place in the shader's list, which is how Build reads them
// back: the first and third make 1 + 4 = 5. There is room for 32 keywords.
uint32_t KeywordBits(const Inputs& inputs) {
  uint32_t bits = 0;
  for (uint32_t bit = 1; const auto& [name, id] : inputs.shader.keywords) {
    if (name.starts_with(Shader::kHasTexture)) {
      const Texture* texture = inputs.FindTexture(id);
      // FindTexture falls back on the shader's defaults, so finding the default means that no one
      // has given a texture.
      if (texture && texture != &DefaultTexture(inputs.shader, id)) bits |= bit;
    } else if (inputs.HasKeyword(id)) {
      bits |= bit;
    }
    bit <<= 1;
  }
  return bits;
}

template <class GetLog>
std::string LogOf(GLuint object, GetLog get_log) {
  std::array<char, 2048> text{};
  // The array starts zeroed, so the text ends properly even if the driver writes nothing.
  get_log(object, text.size(), nullptr, text.data());
  return text.data();
}

// Gives the compiler's complaints, if it fails.
std::string AttachStage(GLuint program, GLenum stage, std::string_view stage_name, std::string_view body) {
  // The version has to come before all else in the source, so the defines are put after it.
  const std::string source = fmt::format(
      "#version 310 es\nprecision highp float;\nprecision highp int;\n#define {}\n{}", stage_name, body);
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  const std::string complaints = compiled ? "" : LogOf(shader, glGetShaderInfoLog);
  // A stage that failed is attached too. The link then fails, and Build reports both together.
  glAttachShader(program, shader);
  // The driver only marks it, and keeps it for as long as it is attached to the program.
  glDeleteShader(shader);
  return complaints;
}

void ListUniforms(Program& program) {
  // glUniform1i below acts on the program in use.
  glUseProgram(program.name);
  GLint count = 0;
  glGetProgramiv(program.name, GL_ACTIVE_UNIFORMS, &count);
  for (int i = 0, next_unit = kShadowUnit + 1; i < count; ++i) {
    std::array<char, 128> name{};
    Uniform uniform;
    glGetActiveUniform(program.name, i, name.size(), nullptr, &uniform.length, &uniform.type, name.data());
    uniform.location = glGetUniformLocation(program.name, name.data());
    // Samplers start on the shadow map's unit, so its own needs nothing.
    if (uniform.location < 0 || uniform.type == GL_SAMPLER_2D_SHADOW) continue;
    // The driver lists an array as "name[0]", while its values are looked up under the bare name.
    uniform.id = Split(name.data(), '[')[0];
    if (IsSampler(uniform.type)) glUniform1i(uniform.location, uniform.unit = next_unit++);
    // In OpenGL ES an image's unit is fixed by the shader's source, so it is read here and not
    // assigned.
    if (IsImage(uniform.type)) glGetUniformiv(program.name, uniform.location, &uniform.unit);
    program.uniforms.push_back(uniform);
  }
}

// The defines for the pass and the keywords come before the shader's source, so one source serves
// all variants. A program that links has its uniforms listed; otherwise the log gets the
// compiler's complaints or, if there are none, the linker's.
void Build(Program& program, const Shader& shader, ProgramKind kind, int pass, uint32_t bits) {
  std::string body = fmt::format("#define PASS_{}\n", shader.passes[pass].name);
  for (size_t i = 0; i < shader.keywords.size(); ++i) {
    if (bits >> i & 1) body += fmt::format("#define {}\n", shader.keywords[i].first);
  }
  body += shader.source;
  const std::string complaints = kind == ProgramKind::Compute
                                     ? AttachStage(program.name, GL_COMPUTE_SHADER, "COMPUTE", body)
                                     : AttachStage(program.name, GL_VERTEX_SHADER, "VERTEX", body) +
                                           AttachStage(program.name, GL_FRAGMENT_SHADER, "FRAGMENT", body);
  glLinkProgram(program.name);
  GLint linked = 0;
  glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
  program.works = linked;
  if (linked) return ListUniforms(program);
  Log::Error("the pass \"{}\" of the shader \"{}\" does not compile: {}", shader.passes[pass].name,
             shader.Name(), complaints.empty() ? LogOf(program.name, glGetProgramInfoLog) : complaints);
}

void SetNumbers(const Uniform& uniform, std::span<const Vector4> given) {
  // What is not given is zero, and not what the draw before left there.
  static auto& values = *new std::vector<Vector4>;
  values.assign(given.begin(), given.end());
  // One Vector4 for each element, or four for a matrix: an array of 2 matrices takes 8. Values
  // beyond that are dropped.
  values.resize(uniform.length * (uniform.type == GL_FLOAT_MAT4 ? 4 : 1));
  const float* numbers = &values[0].x;
  if (uniform.type == GL_FLOAT_MAT4)
    return glUniformMatrix4fv(uniform.location, uniform.length, false, numbers);
  if (uniform.type == GL_FLOAT_VEC4) return glUniform4fv(uniform.location, uniform.length, numbers);
  // Elements of an array lie at consecutive locations. Each takes the first parts of its own
  // Vector4, and whole numbers are cut, so 1.9 becomes 1.
  for (GLint location = uniform.location; const Vector4& value : values) {
    if (uniform.type == GL_FLOAT) glUniform1f(location, value.x);
    if (uniform.type == GL_FLOAT_VEC2) glUniform2fv(location, 1, &value.x);
    if (uniform.type == GL_FLOAT_VEC3) glUniform3fv(location, 1, &value.x);
    if (uniform.type == GL_INT || uniform.type == GL_BOOL) glUniform1i(location, TruncateToInt(value.x));
    ++location;
  }
}

void SetUniform(const Uniform& uniform, const Inputs& inputs) {
  if (IsSampler(uniform.type)) {
    const Texture* texture = inputs.FindTexture(uniform.id);
    glActiveTexture(GL_TEXTURE0 + uniform.unit);
    BindTexture(texture ? *texture : *Texture::White(),
                uniform.id == kTextureProperty ? inputs.main_texture : SamplingOverride{});
  } else if (IsImage(uniform.type)) {
    const auto* target = dynamic_cast<const RenderTexture*>(inputs.FindTexture(uniform.id));
    if (!target) throw Error("the shader \"{}\" lacks a render texture to write to", inputs.shader.Name());
    BindImage(uniform.unit, *target);
  } else {
    SetNumbers(uniform, inputs.Vectors(uniform.id));
  }
}

}  // namespace

// The material must have a shader, and a pass outside its list throws. `shader` and `pass` are
// declared before the sources, which use them here. A property block takes part in the values but
// not in the keywords.
Inputs::Inputs(const Material& material, int pass_index, const PropertyBlock* block,
               const ShaderInputs* forced, SamplingOverride main)
    : shader(*material.shader),
      pass(pass_index),
      main_texture(main),
      keyword_sources_{forced, &material, &ShaderGlobals()},
      sources_{forced, &shader.passes.at(pass).state, block, &material, &ShaderGlobals(), &shader.defaults} {}

// The first source with any values wins as a whole; nothing is merged. If a block gives 2 of an
// array's 4 elements, SetNumbers makes the other 2 zero, even if the material has all 4.
std::span<const Vector4> Inputs::Vectors(PropertyId id) const {
  for (const PropertyBlock* source : sources_) {
    if (!source) continue;
    if (const std::span<const Vector4> values = source->GetVectors(id); !values.empty()) return values;
  }
  return {};
}

int Inputs::Int(PropertyId id, int fallback) const {
  const std::span<const Vector4> values = Vectors(id);
  return values.empty() ? fallback : TruncateToInt(values[0].x);
}

// A source that holds a null texture counts as having none, and the search goes on.
const Texture* Inputs::FindTexture(PropertyId id) const {
  for (const PropertyBlock* source : sources_) {
    if (const Texture* texture = source ? source->GetTexture(id).Get() : nullptr) return texture;
  }
  return nullptr;
}

// Keywords add up over their sources, so a weaker source cannot switch off what a stronger one has
// on.
bool Inputs::HasKeyword(PropertyId keyword) const {
  return std::ranges::any_of(keyword_sources_,
                             [&](const ShaderInputs* s) { return s && s->HasKeyword(keyword); });
}

bool UseProgram(const Inputs& inputs, ProgramKind kind) {
  std::shared_ptr<void>& variants = inputs.shader.gpu.object;
  if (!variants) variants = std::make_shared<Variants>();
  const uint32_t bits = KeywordBits(inputs);
  // The program object is made only if the key is new. Map entries do not move, so the reference
  // below stays good.
  const auto [entry, is_new] = static_cast<Variants*>(variants.get())->try_emplace({kind, inputs.pass, bits});
  Program& program = entry->second;
  if (is_new) Build(program, inputs.shader, kind, inputs.pass, bits);
  if (!program.works) return false;
  glUseProgram(program.name);
  // All are set at each use, since the program may last have served another material.
  for (const Uniform& uniform : program.uniforms) SetUniform(uniform, inputs);
  return true;
}

}  // namespace qx::gl
