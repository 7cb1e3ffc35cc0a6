// A manual panel for dynamic resolution: "Fire1" steps the scalable render
// buffers down, "Fire2" up, and a UI text shows scale, resolution and frame
// times. Scenes or scripts put it on an object; nothing in the client makes one.
#pragma once

#include "diagnostics/frame_timing_capture.h"
#include "platform/object/behaviour.h"
#include "platform/ui/text.h"

class DynamicResolutionTest : public engine::Behaviour {
 public:
  static void RegisterType();
  engine::Handle<engine::Text> screenText;
  float maxResolutionWidthScale = 1.0f;
  float maxResolutionHeightScale = 1.0f;
  float minResolutionWidthScale = 0.5f;
  float minResolutionHeightScale = 0.5f;
  float scaleWidthIncrement = 0.1f;
  float scaleHeightIncrement = 0.1f;

  float widthScale() const { return m_widthScale; }
  float heightScale() const { return m_heightScale; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetText(const std::string& text);

  FrameTimingCapture timings_;
  float m_widthScale = 1.0f;
  float m_heightScale = 1.0f;
};
