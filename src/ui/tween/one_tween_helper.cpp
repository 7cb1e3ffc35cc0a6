/*
 * Blends a vector axis by axis; axes beyond the supplied values keep their start, so two values
 * leave z at from.z.
 */
#include "ui/tween/one_tween_helper.h"

#include <algorithm>

namespace OneTween {

glm::vec3 OneTweenHelper::Lerp(const glm::vec3& from, const glm::vec3& to, const std::vector<float>& values) {
  glm::vec3 out = from;
  for (int i = 0; i < 3 && i < static_cast<int>(values.size()); ++i) {
    const float t = std::clamp(values[i], 0.0f, 1.0f);
    out[i] = from[i] + (to[i] - from[i]) * t;
  }
  return out;
}

}  // namespace OneTween
