/*
 * Runs two diagnostics components and checks what they draw, write or resize. Each test sets the
 * engine's static state, adds the component to a scene object, advances it with Engine::Tick or
 * ImmediateGui::RunPass, and reads back the recorded text boxes, label or resize count. The
 * fixture then resets the GUI, input, buffers and device info, which would otherwise carry over to
 * the next test.
 */
#include <gtest/gtest.h>

#include "diagnostics/dynamic_resolution_test.h"
#include "diagnostics/show_fps.h"
#include "platform/device/system_info.h"
#include "platform/engine/engine.h"
#include "platform/gui/immediate_gui.h"
#include "platform/input/input.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/ui/screen.h"
#include "support/engine_fixture.h"

namespace {

using engine::ImmediateGui;
using engine::ScalableBufferManager;

class SmallPanelsTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    ImmediateGui::Reset();
    engine::Input::Reset();
    ScalableBufferManager::Reset();
    engine::SystemInfo::Reset();
    EngineTest::TearDown();
  }
};

const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f};

TEST_F(SmallPanelsTest, ShowFpsIsRedAtFortyAndBelow) {
  engine::SystemInfo::Set({"", "", 0, "GPU name", 0, "Vulkan", "Vendor", 0, false});
  auto* show = Make("fps")->AddComponent<ShowFPS>();
  ImmediateGui::RunPass();
  ASSERT_EQ(ImmediateGui::TextBoxes().size(), 4u);
  const auto& first = ImmediateGui::TextBoxes()[0];
  EXPECT_EQ(first.text, "FPS:0.00");
  EXPECT_EQ(first.color, kRed) << "red until the first half second has passed";
  EXPECT_EQ(first.rect, (engine::Rect{0.0f, 180.0f, 250.0f, 50.0f}));
  const auto& boxes = ImmediateGui::TextBoxes();
  EXPECT_EQ(boxes[1].text, "Vulkan");
  EXPECT_EQ(boxes[2].text, "Vendor");
  EXPECT_EQ(boxes[3].text, "GPU name");
  EXPECT_EQ(boxes[3].rect, (engine::Rect{0.0f, 120.0f, 450.0f, 50.0f}));
  EXPECT_EQ(boxes[1].style.fontSize, 35);
  EXPECT_EQ(boxes[1].color, kWhite) << "the colour is restored before the device lines";

  // 40 frames per second exactly: red; a little more: white.
  const struct {
    int frames;
    float dt;
    bool red;
  } cases[] = {{21, 0.025f, true}, {21, 0.0238f, false}};
  // 1 / 0.025 is 40, the red edge; 1 / 0.0238 is about 42, so white. Both cases feed the same
  // component, and the second lasts 21 * 0.0238 = 0.4998 s, just under half a second by itself, so
  // keep it after the first.
  for (const auto& c : cases) {
    for (int i = 0; i < c.frames; ++i) engine::Engine::Tick(c.dt);
    ImmediateGui::RunPass();
    SCOPED_TRACE(show->currFPS());
    EXPECT_EQ(ImmediateGui::TextBoxes()[0].color, c.red ? kRed : kWhite);
  }
}

TEST_F(SmallPanelsTest, DynamicResolutionStepsWithinItsLimits) {
  engine::Screen::SetResolution(1000, 500);
  engine::SceneObject* o = Make("panel");
  auto* text = o->AddComponent<engine::Text>();
  auto* panel = o->AddComponent<DynamicResolutionTest>();
  panel->screenText = text;
  engine::Engine::Tick(0.01f);
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 0);

  engine::Input::PressButton("Fire1");
  engine::Engine::Tick(0.01f);
  EXPECT_FLOAT_EQ(panel->widthScale(), 0.9f);
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 1);
  EXPECT_FLOAT_EQ(ScalableBufferManager::heightScaleFactor(), 0.9f);
  EXPECT_EQ(text->text(), "Scale: 0.900x0.900\nResolution: 900x450\nScaleFactor: 0.900x0.900\nGPU: 0.000 CPU: 0.000");

  engine::Engine::Tick(0.01f);
  EXPECT_EQ(ScalableBufferManager::resizeCount(), 1) << "a press counts in one frame only";

  // Four of these presses take 0.9 down to 0.5 and the rest meet the limit. Float rounding can
  // shift the step that gets there, so the resize count is sampled afterwards.
  for (int i = 0; i < 8; ++i) {
    engine::Input::PressButton("Fire1");
    engine::Engine::Tick(0.01f);
  }
  EXPECT_FLOAT_EQ(panel->widthScale(), 0.5f);
  const int atMinimum = ScalableBufferManager::resizeCount();
  engine::Input::PressButton("Fire1");
  engine::Engine::Tick(0.01f);
  EXPECT_FLOAT_EQ(panel->widthScale(), 0.5f);
  EXPECT_EQ(ScalableBufferManager::resizeCount(), atMinimum) << "at the minimum nothing resizes";

  // From 0.5, down then up gives 0.5 and 0.6; up then down would end at 0.5, so the result tells
  // the order.
  engine::Input::PressButton("Fire1");
  engine::Input::PressButton("Fire2");
  engine::Engine::Tick(0.01f);
  EXPECT_NEAR(panel->widthScale(), 0.6f, 1e-6f) << "down is clamped first, then up";

  // With the limit at 0.1 the down step is no longer clamped: 0.6 goes to 0.5 and back.
  panel->minResolutionWidthScale = panel->minResolutionHeightScale = 0.1f;
  const int before = ScalableBufferManager::resizeCount();
  const float start = panel->widthScale();
  engine::Input::PressButton("Fire1");
  engine::Input::PressButton("Fire2");
  engine::Engine::Tick(0.01f);
  EXPECT_NEAR(panel->widthScale(), start, 1e-6f);
  // Taking 0.1 away and adding it again in floats may miss the exact start value; only then is a
  // resize expected.
  EXPECT_EQ(ScalableBufferManager::resizeCount(), before + (panel->widthScale() != start ? 1 : 0));
}

TEST_F(SmallPanelsTest, DynamicResolutionStartText) {
  // Odd sizes expose the rounding: 1001 * 0.5 = 500.5 shows as 501, and 501 * 0.5 = 250.5 as 251.
  engine::Screen::SetResolution(1001, 501);
  ScalableBufferManager::ResizeBuffers(0.5f, 0.5f);
  engine::SceneObject* o = Make("panel");
  auto* text = o->AddComponent<engine::Text>();
  auto* panel = o->AddComponent<DynamicResolutionTest>();
  panel->screenText = text;
  engine::Engine::Tick(0.0f);
  EXPECT_EQ(text->text().substr(0, text->text().find("ScaleFactor")), "Scale: 1.000x1.000\nResolution: 501x251\n");
}

}  // namespace
