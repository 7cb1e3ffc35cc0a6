// The minimal frame-rate box (red at 40 frames per second or less) with the
// graphics API, vendor and device name below it. Scenes or scripts put it on
// an object; nothing in the client makes one.
#pragma once

#include <cstdint>

#include "platform/gui/gui_behaviour.h"
#include "platform/gui/immediate_gui.h"

class ShowFPS : public engine::GuiBehaviour {
 public:
  static void RegisterType();
  float updateInterval = 0.5f;

  float currFPS() const { return currFPS_; }
  void OnGUI() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int32_t frames = 0;
  float passed = 0.0f;
  float currFPS_ = 0.0f;
  engine::Rect rect{0.0f, 180.0f, 250.0f, 50.0f};
  engine::GuiStyle* style = nullptr;
};
