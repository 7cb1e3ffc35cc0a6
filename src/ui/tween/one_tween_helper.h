// The interpolation the vector tweens share.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace OneTween {

class OneTweenHelper {
 public:
  // Per axis from `from` to `to` by the channel value clamped to 0..1.
  static glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, const std::vector<float>& values);
};

}  // namespace OneTween
