// The screen-to-canvas converter of a root canvas object. The first one to
// wake becomes the process-wide instance and keeps it until it is destroyed;
// each remembers its own transform as the canvas and, when it starts, the
// pixels per canvas unit that its canvas scaler gives.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/object/transform.h"
#include "platform/ui/canvas_scaler.h"

namespace Foundation::UI {

class UICoordinateConvertor : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Foundation.UI.UICoordinateConvertor";
  static void RegisterType();

  // The live process-wide instance, or null.
  static UICoordinateConvertor* instance();
  engine::Transform* canvasTrans() const { return canvasTrans_.Get(); }
  float scaleFactor = 1.0f;

  // Match the height (1) on a screen at least as wide as the reference,
  // else the width (0).
  static void SetCanvasScalerMatch(engine::CanvasScaler& scaler);

  // The instance's factor; none (logged) without a convertor.
  static std::optional<float> getScaleFactor();
  // A screen point in pixels (measured from the screen centre once inside the
  // canvas) as a world position on the canvas plane; none (logged) without a
  // convertor.
  static std::optional<glm::vec3> toUIWorld(const glm::vec2& screenPoint);
  // A movement in screen pixels as a world vector (direction and scale).
  static std::optional<glm::vec3> toUIWorldDelta(const glm::vec2& delta);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ComputeScaleFactor();
  engine::Handle<engine::Transform> canvasTrans_;
};

}  // namespace Foundation::UI
