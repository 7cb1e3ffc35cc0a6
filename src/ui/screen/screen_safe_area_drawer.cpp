/*
 * Outlines the safe area on the screen: Start turns it once into four corners given as fractions
 * of the screen, and OnGUI joins them with lines, so a later change of screen size or safe area
 * does not move the outline.
 */
#include "ui/screen/screen_safe_area_drawer.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/ui/immediate_lines.h"
#include "platform/ui/screen.h"

void ScreenSafeAreaDrawer::RegisterType() {
  NOX_COMPONENT(ScreenSafeAreaDrawer, kTypeName, engine::GuiBehaviour);
}

void ScreenSafeAreaDrawer::Start() {
  const engine::Rect area = engine::Screen::safeArea();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // A screen without a size has no corners to normalise.
  if (w <= 0.0f || h <= 0.0f) return;
  // A screen 2400 pixels wide with x = 120 and width = 2160 gives left = 0.05 and right = 0.95.
  const float left = area.x / w, right = (area.x + area.width) / w;
  const float bottom = area.y / h, top = (area.y + area.height) / h;
  points = {glm::vec3(left, top, 0), glm::vec3(right, top, 0), glm::vec3(left, bottom, 0),
            glm::vec3(right, bottom, 0)};
}

void ScreenSafeAreaDrawer::OnGUI() {
  // Tested before PushMatrix, so that this early return leaves no matrix without its PopMatrix.
  if (!mat) {
    engine::Console::Warning("Please Assign a material on the inspector");
    return;
  }
  using engine::ImmediateLines;
  ImmediateLines::PushMatrix();
  ImmediateLines::SetPass(mat.get(), 0);
  ImmediateLines::LoadOrtho();
  ImmediateLines::DrawLine(points[0], points[2]);
  ImmediateLines::DrawLine(points[1], points[3]);
  ImmediateLines::DrawLine(points[0], points[1]);
  ImmediateLines::DrawLine(points[2], points[3]);
  ImmediateLines::PopMatrix();
}
