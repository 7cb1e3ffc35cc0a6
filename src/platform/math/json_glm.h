// JSON forms of the vector types in serialized fields: objects with named
// members ({"x":1,"y":2,"z":3}); a quaternion also carries "w". Missing
// members read 0 (w reads 1) so hand-written files may leave them out.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace glm {

inline void to_json(nlohmann::json& j, const vec2& v) { j = {{"x", v.x}, {"y", v.y}}; }
inline void to_json(nlohmann::json& j, const ivec2& v) { j = {{"x", v.x}, {"y", v.y}}; }
inline void to_json(nlohmann::json& j, const vec3& v) { j = {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
inline void to_json(nlohmann::json& j, const vec4& v) {
  j = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}
inline void to_json(nlohmann::json& j, const quat& q) {
  j = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}

inline void from_json(const nlohmann::json& j, vec2& v) {
  v = {j.value("x", 0.0f), j.value("y", 0.0f)};
}
inline void from_json(const nlohmann::json& j, ivec2& v) { v = {j.value("x", 0), j.value("y", 0)}; }
inline void from_json(const nlohmann::json& j, vec3& v) {
  v = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
}
inline void from_json(const nlohmann::json& j, vec4& v) {
  v = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f), j.value("w", 0.0f)};
}
inline void from_json(const nlohmann::json& j, quat& q) {
  q = quat(j.value("w", 1.0f), j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f));
}

}  // namespace glm
