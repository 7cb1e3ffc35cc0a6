/*
 * Counts frames in Update until more than updateInterval seconds have built up, then publishes
 * their average rate, which OnGUI draws until the next one is ready.
 */
#include "diagnostics/show_fps.h"

#include "platform/device/system_info.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"

void ShowFPS::RegisterType() {
  NOX_COMPONENT(ShowFPS, "ShowFPS", engine::GuiBehaviour).Field("updateInterval", &ShowFPS::updateInterval);
}

void ShowFPS::Awake() {
  passed = 0.0f;
  currFPS_ = 0.0f;
  frames = 0;
  rect = {0.0f, 180.0f, 250.0f, 50.0f};
}

void ShowFPS::Update() {
  ++frames;
  passed += engine::Time::deltaTime();
  if (passed > updateInterval) {
    // Divides by the time really elapsed, not by the interval: 31 frames in 0.517 s give about 60.
    currFPS_ = static_cast<float>(frames) / passed;
    frames = 0;
    passed = 0.0f;
  }
}

void ShowFPS::OnGUI() {
  using engine::ImmediateGui;
  if (!style) {
    style = &ImmediateGui::boxStyle();
    style->fontSize = 35;
  }
  // The gui colour outlives this call, so it is put back right after the rate box; the device
  // boxes below are drawn in the colour found on entry.
  const glm::vec4 previous = ImmediateGui::color();
  ImmediateGui::set_color(currFPS_ <= 40.0f ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f));
  ImmediateGui::Box(rect, engine::Format("FPS:{0:f2}", currFPS_));
  ImmediateGui::set_color(previous);
  const engine::SystemInfoData& info = engine::SystemInfo::Get();
  ImmediateGui::Box({0.0f, 0.0f, 200.0f, 50.0f}, engine::Format("{0}", info.graphicsDeviceType), *style);
  ImmediateGui::Box({0.0f, 60.0f, 200.0f, 50.0f}, info.graphicsDeviceVendor, *style);
  ImmediateGui::Box({0.0f, 120.0f, 450.0f, 50.0f}, info.graphicsDeviceName, *style);
}
