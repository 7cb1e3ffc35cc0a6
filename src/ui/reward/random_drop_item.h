// One item of a reward burst: where around the burst it pops up, how long it
// waits before popping up and before flying off, and how small it ends.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"

namespace Orrin::UI {

class RandomDropItem : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Orrin.UI.RandomDropItem";
  static void RegisterType();

  // Ranges include both ends.
  glm::vec2 m_PositionXRange{-10.0f, 10.0f};
  glm::vec2 m_PositionYRange{-10.0f, 10.0f};
  glm::vec2 m_AppearTimeRange{0.0f, 0.05f};
  glm::vec2 m_DisAppearTimeRange{0.0f, 0.05f};
  float m_DisAppearScale = 0.5f;

  // A local position (random x, random y, 0).
  glm::vec3 GetRandomPosition() const;
  float GetAppearRandomTime() const;
  float GetDisAppearRandomTime() const;
  float GetDisAppearScale() const { return m_DisAppearScale; }
};

}  // namespace Orrin::UI
