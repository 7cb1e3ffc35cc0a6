/*
 * Builds shader descriptions from JSON, lists the live ones for lookup by name, and holds two
 * process-wide tables: interned names and global shader values. PropertyToID turns a name into an
 * id, and declared properties, globals and keywords are all addressed by such ids. The constructor
 * and destructor keep the live list in step with the objects. The tables take no lock, so calls
 * that touch them must not run at the same time on several threads.
 */
#include "platform/render/shader.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(Shader, Asset, "Shader")

namespace {

// is_transparent here, together with std::equal_to<>, lets ids.find take a string_view, so looking
// up a known name builds no std::string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Names {
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;  // by id; a deque keeps references stable
};

Names& Table() {
  static Names table;
  return table;
}

struct Globals {
  std::unordered_map<int32_t, float> floats;
  std::unordered_map<int32_t, glm::vec4> vectors;
  std::unordered_map<int32_t, glm::mat4> matrices;
  std::unordered_map<int32_t, RenderTargetIdentifier> textures;
  // A switched-off keyword keeps its entry, so switching it per frame allocates nothing.
  std::unordered_map<int32_t, bool> keywords;
};

Globals& State() {
  static Globals globals;
  return globals;
}

// Uses find rather than operator[], so reading an unset id does not create an entry for it.
template <class Map, class Value>
Value Lookup(const Map& map, int32_t id, const Value& unset) {
  const auto it = map.find(id);
  return it == map.end() ? unset : it->second;
}

// Live shaders in the order they were made.
std::vector<Shader*>& LiveShaders() {
  static std::vector<Shader*> shaders;
  return shaders;
}

// The match is case-sensitive, and an unknown kind throws out of FromJson, so the whole shader is
// refused rather than the one property.
ShaderPropertyKind KindOf(const std::string& text) {
  if (text == "Float") return ShaderPropertyKind::Float;
  if (text == "Vector") return ShaderPropertyKind::Vector;
  if (text == "Color") return ShaderPropertyKind::Color;
  if (text == "Texture") return ShaderPropertyKind::Texture;
  throw std::invalid_argument("unknown property kind '" + text + "'");
}

}  // namespace

Shader::Shader(std::string shaderName, std::vector<ShaderProperty> properties, std::vector<std::string> passes,
               int32_t renderQueue)
    : shaderName_(std::move(shaderName)),
      properties_(std::move(properties)),
      passes_(std::move(passes)),
      renderQueue_(renderQueue) {
  set_name(shaderName_);
  // The list holds a raw pointer and does not keep the shader alive, which is why the destructor
  // has to take it out again.
  LiveShaders().push_back(this);
}

Shader::~Shader() { std::erase(LiveShaders(), this); }

// Everything is read and checked before the Shader is constructed, so a description that throws
// never reaches the live list.
std::shared_ptr<Asset> Shader::FromJson(const nlohmann::json& json, AssetLoadContext&) {
  const auto name = json.find("name");
  if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
    throw std::invalid_argument("a shader needs a 'name' text");
  std::vector<ShaderProperty> properties;
  for (const auto& p : json.value("properties", nlohmann::json::array())) {
    ShaderProperty property;
    // Interning the name here gives the property the same id that callers get from PropertyToID.
    property.id = PropertyToID(p.at("name").get<std::string>());
    property.kind = KindOf(p.value("kind", std::string("Float")));
    if (const auto d = p.find("default"); d != p.end()) {
      if (d->is_number()) {
        property.defaultValue.x = d->get<float>();
      } else {
        const auto v = d->get<std::vector<float>>();
        // Missing numbers stay 0 and those past the fourth are ignored: [1, 0.5] becomes (1, 0.5,
        // 0, 0).
        for (std::size_t i = 0; i < v.size() && i < 4; ++i) property.defaultValue[static_cast<int>(i)] = v[i];
      }
    }
    properties.push_back(property);
  }
  auto passes = json.value("passes", std::vector<std::string>{});
  if (passes.empty()) throw std::invalid_argument("a shader needs at least one pass");
  return std::make_shared<Shader>(name->get<std::string>(), std::move(properties), std::move(passes),
                                  json.value("renderQueue", 2000));
}

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
  const auto& shaders = LiveShaders();
  for (auto it = shaders.rbegin(); it != shaders.rend(); ++it) {
    if ((*it)->shaderName_ != shaderName) continue;
    // lock() gives null for a shader that no shared_ptr owns, or whose last owner has gone while
    // the destructor has not yet unlisted it. The search then goes on to an older shader of the
    // same name.
    if (auto shared = (*it)->weak_from_this().lock()) return std::static_pointer_cast<Shader>(shared);
  }
  return nullptr;
}

const ShaderProperty* Shader::FindProperty(int32_t id) const {
  // If a property is declared twice, the first declaration answers.
  const auto it = std::find_if(properties_.begin(), properties_.end(), [id](const auto& p) { return p.id == id; });
  return it == properties_.end() ? nullptr : &*it;
}

int Shader::FindPass(std::string_view passName) const {
  // A pass index is the position in the asset's "passes" list; with repeated names the first one
  // is found.
  const auto it = std::find(passes_.begin(), passes_.end(), passName);
  return it == passes_.end() ? -1 : static_cast<int>(it - passes_.begin());
}

const std::string& Shader::GetPassName(int pass) const {
  static const std::string none;
  return pass >= 0 && pass < passCount() ? passes_[static_cast<std::size_t>(pass)] : none;
}

int32_t Shader::PropertyToID(std::string_view name) {
  Names& table = Table();
  if (const auto it = table.ids.find(name); it != table.ids.end()) return it->second;
  // The new id is the number of names so far, so ids run 0, 1, 2 and serve as indices into names.
  // Removing or reordering names would make IdToName answer wrongly for ids already handed out.
  const auto id = static_cast<int32_t>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(table.names.back(), id);
  return id;
}

const std::string& Shader::IdToName(int32_t id) {
  static const std::string none;
  const Names& table = Table();
  return id >= 0 && static_cast<std::size_t>(id) < table.names.size() ? table.names[static_cast<std::size_t>(id)]
                                                                      : none;
}

void Shader::SetGlobalFloat(int32_t id, float value) { State().floats[id] = value; }
float Shader::GetGlobalFloat(int32_t id) { return Lookup(State().floats, id, 0.0f); }
void Shader::SetGlobalVector(int32_t id, const glm::vec4& value) { State().vectors[id] = value; }
glm::vec4 Shader::GetGlobalVector(int32_t id) { return Lookup(State().vectors, id, glm::vec4(0.0f)); }
void Shader::SetGlobalMatrix(int32_t id, const glm::mat4& value) { State().matrices[id] = value; }
glm::mat4 Shader::GetGlobalMatrix(int32_t id) { return Lookup(State().matrices, id, glm::mat4(1.0f)); }
void Shader::SetGlobalTexture(int32_t id, const RenderTargetIdentifier& texture) { State().textures[id] = texture; }
RenderTargetIdentifier Shader::GetGlobalTexture(int32_t id) { return Lookup(State().textures, id, RenderTargetIdentifier{}); }
void Shader::EnableKeyword(int32_t id) { State().keywords[id] = true; }
// Stores false instead of erasing; IsKeywordEnabled reads that the same as a keyword that was
// never set.
void Shader::DisableKeyword(int32_t id) { State().keywords[id] = false; }
bool Shader::IsKeywordEnabled(int32_t id) { return Lookup(State().keywords, id, false); }

// Replaces all five maps at once, including the entries of switched-off keywords. The name table
// is a separate object, so ids held elsewhere keep their meaning.
void Shader::ResetGlobals() { State() = Globals{}; }

}  // namespace engine
