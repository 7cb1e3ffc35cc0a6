// Shader property and keyword names as 32-bit ids, and the global shader
// state that executed command buffers leave behind. Names are interned once
// and never forgotten, so an id stays valid for the life of the process and
// recording a command by id allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Shader {
 public:
  // The same name always answers the same id; keywords share the table.
  static int32_t PropertyToID(std::string_view name);
  // "" for an id no name was interned under.
  static const std::string& IdToName(int32_t id);

  // Unset globals read as 0, the zero vector and the identity matrix.
  static void SetGlobalFloat(int32_t id, float value);
  static float GetGlobalFloat(int32_t id);
  static void SetGlobalVector(int32_t id, const glm::vec4& value);
  static glm::vec4 GetGlobalVector(int32_t id);
  static void SetGlobalMatrix(int32_t id, const glm::mat4& value);
  static glm::mat4 GetGlobalMatrix(int32_t id);
  static void EnableKeyword(int32_t id);
  static void DisableKeyword(int32_t id);
  static bool IsKeywordEnabled(int32_t id);

  // Every global value and keyword back to unset (the names stay interned).
  static void ResetGlobals();
};

}  // namespace engine
