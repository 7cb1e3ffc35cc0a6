// The display of the headless client: a size in pixels and the frame it
// presents. Nothing is drawn, so the presented frame is a blank (opaque black)
// image of the screen's size.
#pragma once

#include <memory>

namespace engine {

class Texture2D;

class Screen {
 public:
  static int width();
  static int height();
  // The size the app runs at (command line or tests); 0 x 0 is a display that presents nothing.
  static void SetResolution(int width, int height);
};

class ScreenCapture {
 public:
  // A new texture holding the frame presented at the end of this frame; null
  // when the display presents nothing.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
