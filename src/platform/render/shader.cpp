#include "platform/render/shader.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace engine {
namespace {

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
  // A switched-off keyword keeps its entry, so switching it per frame allocates nothing.
  std::unordered_map<int32_t, bool> keywords;
};

Globals& State() {
  static Globals globals;
  return globals;
}

template <class Map, class Value>
Value Find(const Map& map, int32_t id, const Value& unset) {
  const auto it = map.find(id);
  return it == map.end() ? unset : it->second;
}

}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
  Names& table = Table();
  if (const auto it = table.ids.find(name); it != table.ids.end()) return it->second;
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
float Shader::GetGlobalFloat(int32_t id) { return Find(State().floats, id, 0.0f); }
void Shader::SetGlobalVector(int32_t id, const glm::vec4& value) { State().vectors[id] = value; }
glm::vec4 Shader::GetGlobalVector(int32_t id) { return Find(State().vectors, id, glm::vec4(0.0f)); }
void Shader::SetGlobalMatrix(int32_t id, const glm::mat4& value) { State().matrices[id] = value; }
glm::mat4 Shader::GetGlobalMatrix(int32_t id) { return Find(State().matrices, id, glm::mat4(1.0f)); }
void Shader::EnableKeyword(int32_t id) { State().keywords[id] = true; }
void Shader::DisableKeyword(int32_t id) { State().keywords[id] = false; }
bool Shader::IsKeywordEnabled(int32_t id) { return Find(State().keywords, id, false); }

void Shader::ResetGlobals() { State() = Globals{}; }

}  // namespace engine
