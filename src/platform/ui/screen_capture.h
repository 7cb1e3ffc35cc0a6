// Capture of the frame the display presents. Nothing is drawn headless, so
// the presented frame is a blank (opaque black) image of the screen's size.
#pragma once

#include <memory>

namespace engine {

class Texture2D;

class ScreenCapture {
 public:
  // A new texture holding the frame presented at the end of this frame; null
  // when the display presents nothing.
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
