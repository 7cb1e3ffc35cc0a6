// A debugging overlay that outlines the engine's safe area of the screen.
// Development only: no code of the game adds it.
#pragma once

#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/assets/asset.h"
#include "platform/gui/gui_behaviour.h"

class ScreenSafeAreaDrawer : public engine::GuiBehaviour {
 public:
  static constexpr const char* kTypeName = "ScreenSafeAreaDrawer";
  static void RegisterType();

  // The line material.
  std::shared_ptr<const engine::Asset> mat;
  // Normalised screen corners: top-left, top-right, bottom-left, bottom-right.
  std::array<glm::vec3, 4> points{};

  // One immediate-mode GUI pass (every frame's): the four edges, or a
  // warning without a material.
  void OnGUI() override;

 protected:
  void Start() override;
};
