/*
 * Turns screen pixels into world positions and vectors on a root canvas. Awake claims the instance
 * and records the canvas transform, Start works out the scale factor, and the static functions
 * then read both through the instance. Until Start has run the factor is 1, so conversions made
 * earlier treat a pixel as a canvas unit.
 */
#include "ui/canvas/ui_coordinate_convertor.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"

namespace Foundation::UI {
namespace {

engine::Handle<UICoordinateConvertor> g_instance;

glm::vec2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// The member name goes only into the log line, so a caller learns which conversion failed; each
// caller turns the null into an empty optional.
UICoordinateConvertor* InstanceFor(const char* member) {
  UICoordinateConvertor* convertor = g_instance.Get();
  if (!convertor) engine::Console::Error(std::string("UICoordinateConvertor.") + member + ": no convertor is in the scene");
  return convertor;
}

}  // namespace

void UICoordinateConvertor::RegisterType() {
  NOX_COMPONENT(UICoordinateConvertor, kTypeName, engine::Behaviour);
}

UICoordinateConvertor* UICoordinateConvertor::instance() { return g_instance.Get(); }

void UICoordinateConvertor::Awake() {
  // A later convertor does not replace a live one, but it still records its own transform below.
  if (!g_instance) g_instance = this;
  canvasTrans_ = transform();
}

void UICoordinateConvertor::Start() { ComputeScaleFactor(); }

void UICoordinateConvertor::OnDestroy() {
  // Only the registered convertor clears the handle, so destroying a second one leaves the
  // instance in place.
  if (g_instance.Get() == this) g_instance = nullptr;
}

void UICoordinateConvertor::ComputeScaleFactor() {
  // Set first, so that a canvas without a scaler and an unusable result both end at 1.
  scaleFactor = 1.0f;
  engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const glm::vec2 screen = ScreenSize();
  const float a = screen.x / scaler->referenceResolution.x;
  const float b = screen.y / scaler->referenceResolution.y;
  float factor = 1.0f;
  switch (scaler->screenMatchMode) {
    // The two ratios are blended as logarithms, so doubling and halving cancel out: ratios 2 and
    // 0.5 with a match of 0.5 give logs 1 and -1, mean 0, factor 1, where a plain mean would give
    // 1.25.
    case engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight:
      // The blend uses the match the scaler held before it is set below.
      factor = std::exp2(glm::mix(std::log2(a), std::log2(b), scaler->matchWidthOrHeight));
      SetCanvasScalerMatch(*scaler);
      break;
    case engine::CanvasScaler::ScreenMatchMode::Expand:
      // With ratios 1.5 and 1.2 this takes 1.2, so the whole reference area still fits on the
      // screen.
      factor = std::min(a, b);
      break;
    case engine::CanvasScaler::ScreenMatchMode::Shrink:
      // With ratios 1.5 and 1.2 this takes 1.5, so the reference area covers the screen and may
      // overhang it on one axis.
      factor = std::max(a, b);
      break;
  }
  // A screen or reference without a size gives no usable factor; dividing by
  // it later would put every point at infinity.
  if (std::isfinite(factor) && factor > 0.0f) {
    scaleFactor = factor;
  } else {
    engine::Console::Warning("UICoordinateConvertor: the screen or the reference resolution of '" + name() +
                             "' has no size; the scale factor stays 1");
  }
}

void UICoordinateConvertor::SetCanvasScalerMatch(engine::CanvasScaler& scaler) {
  const glm::vec2 screen = ScreenSize();
  scaler.matchWidthOrHeight =
      screen.x / screen.y >= scaler.referenceResolution.x / scaler.referenceResolution.y ? 1.0f : 0.0f;
}

std::optional<float> UICoordinateConvertor::getScaleFactor() {
  UICoordinateConvertor* convertor = InstanceFor("getScaleFactor");
  if (!convertor) return std::nullopt;
  return convertor->scaleFactor;
}

std::optional<glm::vec3> UICoordinateConvertor::toUIWorld(const glm::vec2& p) {
  UICoordinateConvertor* convertor = InstanceFor("toUIWorld");
  if (!convertor) return std::nullopt;
  engine::Transform* canvas = convertor->canvasTrans();
  if (!canvas) {
    engine::Console::Error("UICoordinateConvertor.toUIWorld: the canvas is gone; the point is passed through");
    return glm::vec3(p, 0.0f);
  }
  const glm::vec2 screen = ScreenSize();
  // Assumes the canvas has its local origin at its centre. On a 1920x1080 screen with factor 2,
  // the point (1920, 1080) becomes (960, 540) from the centre and then (480, 270) canvas units.
  const glm::vec2 local = (p - screen * 0.5f) / convertor->scaleFactor;
  return canvas->TransformPoint(glm::vec3(local, 0.0f));
}

std::optional<glm::vec3> UICoordinateConvertor::toUIWorldDelta(const glm::vec2& d) {
  UICoordinateConvertor* convertor = InstanceFor("toUIWorldDelta");
  if (!convertor) return std::nullopt;
  engine::Transform* canvas = convertor->canvasTrans();
  if (!canvas) {
    engine::Console::Error("UICoordinateConvertor.toUIWorldDelta: the canvas is gone; the vector is passed through");
    return glm::vec3(d, 0.0f);
  }
  // A difference of two points has no origin, so the screen centre is not subtracted: 20 pixels at
  // factor 2 are 10 canvas units.
  return canvas->TransformVector(glm::vec3(d / convertor->scaleFactor, 0.0f));
}

}  // namespace Foundation::UI
