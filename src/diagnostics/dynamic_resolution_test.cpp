/*
 * Steps the scalable render buffers on button presses and reports the outcome as text. Start
 * writes the initial figures; Update then adjusts the two scales, resizes the buffers if either
 * changed, captures frame timings and rewrites the text. The scales held here are the requested
 * ones, while the printed resolution uses the factors the buffer manager reports.
 */
#include "diagnostics/dynamic_resolution_test.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/object/component_registry.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/text/format.h"
#include "platform/ui/screen.h"

void DynamicResolutionTest::RegisterType() {
  NOX_COMPONENT(DynamicResolutionTest, "DynamicResolutionTest", engine::Behaviour)
      .Ref("screenText", &DynamicResolutionTest::screenText)
      .Field("maxResolutionWidthScale", &DynamicResolutionTest::maxResolutionWidthScale)
      .Field("maxResolutionHeightScale", &DynamicResolutionTest::maxResolutionHeightScale)
      .Field("minResolutionWidthScale", &DynamicResolutionTest::minResolutionWidthScale)
      .Field("minResolutionHeightScale", &DynamicResolutionTest::minResolutionHeightScale)
      .Field("scaleWidthIncrement", &DynamicResolutionTest::scaleWidthIncrement)
      .Field("scaleHeightIncrement", &DynamicResolutionTest::scaleHeightIncrement);
}

namespace {

using engine::ScalableBufferManager;

// Rounds up to whole pixels: 1001 at a factor of 0.5 gives 501.
int ScaledUp(int pixels, float factor) { return static_cast<int>(std::ceil(static_cast<float>(pixels) * factor)); }

}  // namespace

void DynamicResolutionTest::SetText(const std::string& text) {
  // Without a live text object the panel still scales the buffers and merely shows nothing.
  if (engine::Text* t = screenText.Get()) t->set_text(text);
}

void DynamicResolutionTest::Start() {
  SetText(engine::Format("Scale: {0:F3}x{1:F3}\nResolution: {2}x{3}\n", m_widthScale, m_heightScale,
                         ScaledUp(engine::Screen::width(), ScalableBufferManager::widthScaleFactor()),
                         ScaledUp(engine::Screen::height(), ScalableBufferManager::heightScaleFactor())));
}

void DynamicResolutionTest::Update() {
  const float oldWidth = m_widthScale, oldHeight = m_heightScale;
  // Width and height are clamped separately. With the defaults a press takes 1.0 to 0.9, and no
  // press goes below 0.5.
  if (engine::Input::GetButtonDown("Fire1")) {
    m_heightScale = std::max(minResolutionHeightScale, m_heightScale - scaleHeightIncrement);
    m_widthScale = std::max(minResolutionWidthScale, m_widthScale - scaleWidthIncrement);
  }
  // Runs after the down step, so both buttons in one frame at the 0.5 minimum give 0.6: the first
  // step is clamped away and the second counts.
  if (engine::Input::GetButtonDown("Fire2")) {
    m_heightScale = std::min(maxResolutionHeightScale, m_heightScale + scaleHeightIncrement);
    m_widthScale = std::min(maxResolutionWidthScale, m_widthScale + scaleWidthIncrement);
  }
  // A press at a limit leaves both values exactly as they were, so no resize is requested.
  if (m_widthScale != oldWidth || m_heightScale != oldHeight) {
    ScalableBufferManager::ResizeBuffers(m_widthScale, m_heightScale);
  }
  timings_.Capture();
  const float wf = ScalableBufferManager::widthScaleFactor(), hf = ScalableBufferManager::heightScaleFactor();
  SetText(engine::Format("Scale: {0:F3}x{1:F3}\nResolution: {2}x{3}\nScaleFactor: {4:F3}x{5:F3}\nGPU: {6:F3} CPU: {7:F3}",
                         m_widthScale, m_heightScale, ScaledUp(engine::Screen::width(), wf),
                         ScaledUp(engine::Screen::height(), hf), wf, hf, timings_.gpuFrameTime(),
                         timings_.cpuFrameTime()));
}
