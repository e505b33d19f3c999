/*
 * Reads shader text line by line: directives set the name and the render state, uniforms become
 * properties with initial values, and the other lines are gathered as vertex or fragment code. Two
 * lists serve the lookup by name. `parsed` does not keep its shaders alive, so a caller of Parse
 * has to hold on to the result, while `builtin` owns its shaders and is filled the first time a
 * lookup gets that far. Both are made by Read, but only Parse registers what it made.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <ranges>
#include <sstream>

#include "engine/core/Reset.h"
#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

// Each in the order of its enumeration.
constexpr std::string_view kTypes[] = {"bool", "float", "vec2", "vec3", "vec4", "sampler2D"};
constexpr std::string_view kBlends[] = {"alpha", "add", "multiply", "off"};
constexpr std::string_view kDepths[] = {"test", "write", "off"};
constexpr std::string_view kCulls[] = {"off", "back", "front"};

Resettable<std::vector<Ptr<Shader>>> builtin;
Resettable<std::vector<Ref<Shader>>> parsed;
Resettable<MaterialPropertyBlock> globals;

const AssetDecoder decoder(Shader::kTypeName,
                           [](const AssetData& data) -> Ptr<Asset> { return Shader::Parse(data.bytes, data.path); });

// The word's index is cast straight to the enumeration: "multiply" is at index 2 and becomes
// BlendMode::Multiply. That is why the tables must keep the enumerations' order.
template <class Enum>
Enum Choose(std::span<const std::string_view> words, std::string_view word) {
  auto found = std::ranges::find(words, word);
  if (found == words.end()) throw FormatError(fmt::format("\"{}\" is not one of {}", word, fmt::join(words, ", ")));
  return static_cast<Enum>(found - words.begin());
}

}  // namespace

std::string_view GlslName(PropertyType type) { return kTypes[static_cast<size_t>(type)]; }

Ptr<Shader> Shader::Parse(std::string_view text, std::string_view file) {
  Ptr<Shader> shader = Read(text, file);
  // Entries whose shader has died are dropped here, so repeated parsing does not make the list
  // grow without end.
  std::erase_if(*parsed, [](const Ref<Shader>& known) { return !known; });
  parsed->push_back(shader);
  return shader;
}

// Searches the parsed shaders from newest to oldest, then the built-in ones, then the pack, so
// content can replace a built-in shader by taking its name. For a name without a slash rfind gives
// npos, which plus 1 wraps to 0 and leaves the name whole.
Ref<Shader> Shader::Find(std::string_view name) {
  for (const Ref<Shader>& shader : std::views::reverse(*parsed))
    if (shader && shader->ShaderName() == name) return shader;
  if (builtin->empty())
    for (std::string_view text : BuiltinShaderSources()) builtin->push_back(Read(text, "built-in shader"));
  for (const Ptr<Shader>& shader : *builtin)
    if (shader->ShaderName() == name) return shader;
  // "Ui/Effects/Glow" is looked for in the pack as "Glow".
  return FindAsset<Shader>(name.substr(name.rfind('/') + 1));
}

MaterialPropertyBlock& Shader::Globals() { return *globals; }

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
  auto found = std::ranges::find(properties_, id, &ShaderProperty::id);
  return found != properties_.end() ? &*found : nullptr;
}

Ptr<Shader> Shader::Read(std::string_view text, std::string_view file) {
  auto shader = New<Shader>();
  // These three exist in every shader, declared or not. A declaration in the text replaces the
  // entry of the same name, initial value included.
  shader->properties_ = {{kMainTex, PropertyType::Texture},
                         {kMainTexTiling, PropertyType::Vec4, {1, 1, 0, 0}},
                         {kTint, PropertyType::Vec4, Vec4(1.f)}};
  std::istringstream lines{std::string(text)};
  // Code that comes before any section marker counts as fragment code.
  bool inVertex = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::string first, name, value;
    // Only the third word is kept, so a name or a setting cannot contain spaces.
    std::istringstream(line) >> first >> name >> value;
    try {
      if (first == "#pragma" && (name == "vertex" || name == "fragment")) {
        inVertex = name == "vertex";
        (inVertex ? shader->vertexCode_ : shader->fragmentCode_) += fmt::format("#line {}", number + 1);
      } else if (first == "#pragma") {
        shader->ReadDirective(name, value);
      } else if (first == "uniform") {
        shader->ReadProperty(line);
      } else {
        (inVertex ? shader->vertexCode_ : shader->fragmentCode_) += line;
      }
    } catch (const Error& error) {
      // The two readers do not know where they are in the text, so the file and line are added
      // here.
      throw FormatError(fmt::format("{}:{}: {}", file, number, error.what()));
    }
    // Every line leaves one behind, so that the compiler's messages name the right one.
    (inVertex ? shader->vertexCode_ : shader->fragmentCode_) += '\n';
  }
  if (shader->shaderName_.empty()) throw FormatError(fmt::format("{}: a shader needs a \"#pragma name\"", file));
  shader->name = shader->shaderName_;
  // This is a plain search of the text, so a mention in a comment or within a longer name counts
  // too.
  shader->readsTime_ = shader->vertexCode_.contains("_Time") || shader->fragmentCode_.contains("_Time");
  return shader;
}

void Shader::ReadDirective(const std::string& name, const std::string& value) {
  if (name == "name") {
    shaderName_ = value;
  } else if (name == "blend") {
    state_.blend = Choose<BlendMode>(kBlends, value);
  } else if (name == "depth") {
    state_.depth = Choose<DepthMode>(kDepths, value);
  } else if (name == "cull") {
    state_.cull = Choose<CullMode>(kCulls, value);
  } else {
    throw FormatError(fmt::format("unknown directive \"{}\"", name));
  }
}

// Punctuation becomes spaces, so "uniform vec2 _Center = vec2(0.5, 0.5);" is read as the words
// uniform, vec2, _Center, vec2, 0.5, 0.5. The repeated type is skipped and the two numbers fill x
// and y; z and w stay 0.
void Shader::ReadProperty(const std::string& line) {
  std::string declaration = line.substr(0, line.find(';'));
  std::ranges::replace_if(declaration, [](char c) { return std::string_view("=(,)").contains(c); }, ' ');
  std::istringstream words(declaration);
  std::string keyword, type, name;
  words >> keyword >> type >> name;
  if (name.empty() || name.contains('[')) throw FormatError("a property is written \"uniform type name = value;\"");
  ShaderProperty property{name, Choose<PropertyType>(kTypes, type)};

  int count = 0;
  for (std::string word; words >> word;) {
    if (word == type) continue;
    // "true" starts as 1 and "false" as 0; any other word has to parse as a number, which
    // overwrites this.
    float value = word == "true";
    if (count == 4 || (word != "true" && word != "false" && !(std::istringstream(word) >> value)))
      throw FormatError(fmt::format("\"{}\" does not belong in the value of {}", word, name));
    property.initial[count++] = value;
  }
  // A single number fills all four components, as vec4(1.0) does in GLSL.
  if (count == 1) property.initial = Vec4(property.initial.x);
  std::erase_if(properties_, [&](const ShaderProperty& known) { return known.id == property.id; });
  properties_.push_back(property);
}

}  // namespace engine
