#include "platform/math/rotation.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine::math {
namespace {

constexpr float kEpsilon = 1e-6f;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

glm::quat FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, kRight);
  const glm::quat qy = glm::angleAxis(r.y, kUp);
  const glm::quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& rotation) {
  // With R = Ry Rx Rz: m(1,2) = -sin x, m(0,2) = sin y cos x, m(2,2) = cos y cos x,
  // m(1,0) = cos x sin z, m(1,1) = cos x cos z (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  if (std::abs(sx) < 1.0f - kEpsilon) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < kEpsilon) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / len;
  glm::vec3 right = glm::cross(up, f);
  if (glm::length(right) < kEpsilon) {
    right = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  right = glm::normalize(right);
  const glm::vec3 u = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

}  // namespace engine::math
