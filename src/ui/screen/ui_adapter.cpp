/*
 * Fits a panel and its background to the device's screen. Start records the screen state, pulls
 * the panel in from the cutout and then, if a background is set, sizes it to cover the screen with
 * some excess. InitSafeRect has to come first, because it finds the panel that ApplySafeArea works
 * on. Update afterwards keeps only the recorded orientation and size and isLandscape current; it
 * lays nothing out again.
 */
#include "ui/screen/ui_adapter.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/ui/image.h"
#include "ui/screen/safe_area_ext.h"

namespace {

glm::vec2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

bool IsLandscape(engine::ScreenOrientation o) {
  return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

}  // namespace

void UIAdapter::RegisterType() {
  NOX_COMPONENT(UIAdapter, kTypeName, engine::Behaviour)
      .Field("IsIgnoreSafeArea", &UIAdapter::IsIgnoreSafeArea)
      .Ref("BGRect", &UIAdapter::BGRect)
      .Field("StandResolution", &UIAdapter::StandResolution)
      .Field("isLandscape", &UIAdapter::isLandscape);
}

void UIAdapter::Start() {
  InitSafeRect();
  ApplySafeArea();
  if (BGRect) SizeBackground();
}

void UIAdapter::InitSafeRect() {
  record_.safeAreaRect = GetComponent<engine::RectTransform>();
  if (record_.initialised) return;
  record_.orientation = engine::Screen::orientation();
  record_.resolution = ScreenSize();
  record_.safeArea = SafeAreaExt::GetScreenSafeArea();
  record_.initialised = true;
}

void UIAdapter::ApplySafeArea() {
  engine::RectTransform* panel = record_.safeAreaRect.Get();
  if (!panel) return;
  const engine::Rect insets = SafeAreaExt::GetScreenSafeArea();
  panel->pivot = {0.5f, 0.5f};
  panel->anchorMin = {0.0f, 0.0f};
  panel->anchorMax = {1.0f, 1.0f};
  // Screen pixels per reference unit; a zero rectangle (no insets) counts as 1.
  float kx = insets.width / StandResolution.x;
  if (kx == 0.0f) kx = 1.0f;
  // Both insets are horizontal (left and right of a landscape cutout), so
  // each moves its own side edge; the top and bottom stay on the parent's.
  panel->set_offsetMin({insets.x / kx, 0.0f});
  // With insets x = 80 and y = 40 on a screen 2400 pixels wide, kx is 2400 / 1500 = 1.6, so the
  // left edge moves in by 50 units and the right by 25. The right offset is negative because
  // inward is to the left there.
  panel->set_offsetMax({-(insets.y / kx), 0.0f});
}

void UIAdapter::SizeBackground() {
  engine::RectTransform* bg = BGRect.Get();
  auto* image = bg->GetComponent<engine::Image>();
  if (!image || !image->sprite) {
    engine::Console::Error("UIAdapter: the background '" + bg->name() +
                           "' has no image with a sprite; it keeps its size");
    return;
  }
  const glm::vec2 screen = ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) {
    engine::Console::Warning("UIAdapter: the screen has no size; the background keeps its size");
    return;
  }
  bg->anchorMin = {0.5f, 0.5f};
  bg->anchorMax = {0.5f, 0.5f};
  bg->set_offsetMax({0.0f, 0.0f});
  bg->set_offsetMin({0.0f, 0.0f});
  const float w = image->sprite->rect().width;
  const float h = image->sprite->rect().height;
  const float a = screen.x / screen.y;
  const float r = StandResolution.x / StandResolution.y;
  // A wider screen keeps the reference height, a narrower one the reference width. 2400 x 1080 has
  // a = 2.22 against r = 2 and gives about 1667 x 750; 1024 x 768 has a = 1.33 and gives 1500 x
  // 1125.
  const glm::vec2 canvas = r < a ? glm::vec2(a * StandResolution.y, StandResolution.y)
                                 : glm::vec2(StandResolution.x, StandResolution.x / a);
  // Taking the larger ratio covers both sides without distorting the picture, and 1.2 adds a fifth
  // on top. A 1500 x 750 sprite on the 1667 x 750 canvas is scaled by 1.33 to 2000 x 1000.
  const float scale = std::max(canvas.x / w, canvas.y / h) * 1.2f;
  bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w * scale);
  bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h * scale);
}

void UIAdapter::Update() {
  const engine::ScreenOrientation orientation = engine::Screen::orientation();
  if (orientation != record_.orientation) {
    record_.orientation = orientation;
    // Storing the new size here too keeps the check below from firing for the same rotation, so
    // the orientation decides isLandscape.
    record_.resolution = ScreenSize();
    isLandscape = IsLandscape(orientation);
  }
  const glm::vec2 screen = ScreenSize();
  if (screen != record_.resolution) {
    record_.resolution = screen;
    // A square screen counts as not landscape.
    isLandscape = screen.y < screen.x;
  }
}
