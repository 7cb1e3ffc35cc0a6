// Adapts a full-screen panel laid out for the landscape reference canvas to
// the real screen: pulls the panel in from the display cutout and sizes a
// background so that it covers any screen shape.
#pragma once

#include <glm/vec2.hpp>

#include "platform/object/behaviour.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

class UIAdapter : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "UIAdapter";
  static void RegisterType();

  // Stored for the scripts; the adapter does not consult it.
  bool IsIgnoreSafeArea = false;
  // The background to size; it carries an image with a sprite.
  engine::Handle<engine::RectTransform> BGRect;
  glm::vec2 StandResolution{1500.0f, 750.0f};
  bool isLandscape = false;

  // Stretches the panel over its parent and moves its left and right edges
  // in by the cutout insets, in reference units.
  void ApplySafeArea();
  // The per-frame check of orientation and resolution; the scripts call it
  // by this name too.
  void Update() override;

 protected:
  void Start() override;

 private:
  void InitSafeRect();
  void SizeBackground();

  struct ScreenRecord {
    bool initialised = false;
    engine::ScreenOrientation orientation = engine::ScreenOrientation::Portrait;
    glm::vec2 resolution{0.0f, 0.0f};
    engine::Rect safeArea{};
    engine::Handle<engine::RectTransform> safeAreaRect;
  };
  ScreenRecord record_;
};
