// Immediate-mode line drawing for debugging overlays, run inside a GUI pass.
// Headless, nothing reaches a screen: the lines drawn are recorded with the
// state they were drawn in, for tests and tools to read.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/assets/asset.h"

namespace engine {

class ImmediateLines {
 public:
  struct Line {
    glm::vec3 from{0.0f}, to{0.0f};
    const Asset* material = nullptr;
    // Drawn in the unit-square orthographic projection.
    bool ortho = false;
    bool operator==(const Line&) const = default;
  };

  static void PushMatrix();
  // Also ends the orthographic projection loaded since the matching push.
  static void PopMatrix();
  static void LoadOrtho();
  // The material (and pass) the next lines draw with.
  static void SetPass(const Asset* material, int pass);
  static void DrawLine(const glm::vec3& from, const glm::vec3& to);

  // The lines of the current GUI pass (each pass starts with none).
  static const std::vector<Line>& Drawn();
  // Forgets the lines drawn, keeping their room; a GUI pass starts with it.
  static void BeginPass();
  // Pushes without their pop.
  static int MatrixDepth();
  static void Clear();
};

}  // namespace engine
