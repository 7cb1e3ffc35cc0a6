// Rotations in the engine's space: left-handed, Y up, Z forward. Euler angles
// are degrees applied Z first, then X, then Y (q = qY * qX * qZ), so a
// rotation read back as Euler angles is stable for the scripts that store
// them.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

glm::quat FromEuler(const glm::vec3& degrees);
// Angles in [0, 360); at the poles (X at +-90) the whole turn about the
// vertical is put in Y and Z reads 0.
glm::vec3 ToEuler(const glm::quat& rotation);

// The rotation whose forward is `forward` and whose up leans towards `up`;
// identity for a zero forward. When forward and up are parallel another up
// is chosen instead of producing NaNs.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

}  // namespace engine::math
