// The path files' own small vector record, kept for the editor and for
// readers that want the file's "x", "y", "z" object as it is.
#pragma once

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace UnusedInScript {

class CustomVector3 {
 public:
  CustomVector3() = default;
  CustomVector3(float x, float y, float z) : x(x), y(y), z(z) {}
  CustomVector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT(google-explicit-constructor)
  explicit operator glm::vec3() const { return {x, y, z}; }

  bool Compare(const CustomVector3& other) const { return x == other.x && y == other.y && z == other.z; }
  CustomVector3 Clone() const { return *this; }
  // Reads "x", "y" and "z"; a missing one reads 0 with a warning.
  static CustomVector3 Parse(const nlohmann::json& object);

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class Custom3DVector3 : public CustomVector3 {
 public:
  using CustomVector3::CustomVector3;
};

}  // namespace UnusedInScript
