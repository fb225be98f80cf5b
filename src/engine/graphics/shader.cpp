/*
 * Parses a shader's text into GLSL source, passes, keywords and default values. Read takes it line
 * by line, follows includes by calling itself, and hands directives to ReadDirective. The
 * constructor looks up the pass indexes afterwards, once the list of passes is complete. BuiltIn
 * keeps the shaders it has made, by name.
 */
#include "engine/graphics/shader.h"

#include "engine/base/embedded.h"
#include "engine/base/ordered_map.h"
#include "engine/reflection/declare.h"

namespace qx {
namespace {

constexpr size_t kMaxKeywords = 32;  // A variant is named by one bit for each.

std::optional<std::string_view> BuiltInFile(std::string_view name) {
  return EmbeddedFile(fmt::format("engine/graphics/shaders/{}", name));
}

float NumberOf(std::string_view word) {
  if (const auto number = ParseNumber<float>(word)) return *number;
  throw Error("\"{}\" is no number", word);
}

}  // namespace

QX_TYPE(Shader, Asset) {}

Shader::Shader(std::string_view text) {
  Read(text);
  if (passes.empty()) passes.push_back({"Forward", {}});
  if (keywords.size() > kMaxKeywords) throw Error("a shader has more than {} keywords", kMaxKeywords);
  forward_pass = FindPass("Forward");
  shadow_pass = FindPass("Shadow");
  for (const Pass& pass : passes) {
    // If several names end this way, the last of them wins.
    if (pass.name.ends_with("DepthOnly")) depth_pass = FindPass(pass.name);
  }
}

void Shader::Read(std::string_view text) {
  for (const std::string_view line : Split(text, '\n')) {
    std::vector<std::string_view> words = Split(Trim(line), ' ');
    std::erase(words, "");
    if (words.size() > 1 && words[0] == "#include") {
      const auto included = BuiltInFile(ReplaceAll(words[1], "\"", ""));
      if (!included) throw Error("there is no built-in shader file {}", words[1]);
      // The included lines land in the source right here, and the directives among them count as
      // this shader's own.
      Read(*included);
    } else if (words.size() > 2 && words[0] == "#pragma") {
      ReadDirective(std::span(words).subspan(1));
    } else {
      // "HAS_MainTex" is paired with "_MainTex": the cut is one short of the prefix, so the
      // underscore stays. The line itself is kept in the source too.
      if (words.size() > 1 && words[0] == "#ifdef" && words[1].starts_with(kHasTexture))
        keywords.emplace_back(words[1], words[1].substr(kHasTexture.size() - 1));
      source.append(line).append("\n");
    }
  }
}

void Shader::ReadDirective(std::span<const std::string_view> words) {
  const std::string_view kind = words[0], name = words[1];
  if (kind == "queue") {
    queue = TruncateToInt(NumberOf(name));
  } else if (kind == "keywords") {
    for (const std::string_view keyword : words.subspan(1)) keywords.emplace_back(keyword, keyword);
  } else if (kind == "default" && words.size() == 3 && words[2] == "black") {
    defaults.SetTexture(name, Texture::Black());
  } else if (kind == "default" && words.size() <= 6) {
    // Takes up to four numbers and leaves the rest 0: "default _Tint 1 0.5" gives (1, 0.5, 0, 0).
    Vector4 value(0);
    for (int i = 0; const std::string_view word : words.subspan(2)) value[i++] = NumberOf(word);
    defaults.SetVector(name, value);
  } else if (kind == "pass" && words.size() % 2 == 0) {
    Pass& pass = passes.emplace_back(std::string(name));
    // After the kind and the name come pairs of state and value, hence the even count.
    for (size_t i = 2; i < words.size(); i += 2) pass.state.SetFloat(words[i], NumberOf(words[i + 1]));
  } else {
    throw Error("cannot read \"#pragma {} {}\"", kind, name);
  }
}

Ref<Shader> Shader::BuiltIn(std::string_view name) {
  static std::mutex mutex;  // Materials are loaded on other threads.
  static auto& shaders = *new TextMap<Ref<Shader>>;
  const std::lock_guard lock(mutex);
  if (const auto* known = FindValue(shaders, name); known && *known) return *known;
  const auto text = BuiltInFile(fmt::format("{}.glsl", name));
  if (!text) return {};
  // The right side is evaluated first, so a text that throws leaves no entry behind.
  const Ref<Shader> shader = shaders[std::string(name)] = MakeAsset<Shader>(*text);
  shader->SetName(std::string(name));
  return shader;
}

int Shader::FindPass(std::string_view name) const {
  const auto found = std::ranges::find(passes, name, &Pass::name);
  return found == passes.end() ? -1 : static_cast<int>(found - passes.begin());
}

}  // namespace qx
