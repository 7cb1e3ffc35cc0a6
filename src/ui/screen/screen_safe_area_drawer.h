// A debugging overlay that outlines the engine's safe area of the screen.
// Development only: no code of the game adds it.
#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/assets/asset.h"
#include "platform/object/behaviour.h"

class ScreenSafeAreaDrawer : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "ScreenSafeAreaDrawer";
  static void RegisterType();

  // The line material.
  std::shared_ptr<const engine::Asset> mat;
  // Normalised screen corners: top-left, top-right, bottom-left, bottom-right.
  std::array<glm::vec3, 4> points{};

  // One immediate-mode GUI pass: the four edges, or a warning without a material.
  void OnGUI();

 protected:
  void Start() override;
};
