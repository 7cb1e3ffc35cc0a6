/*
 * Fills a new texture of the current screen size with opaque black, one pixel at a time.
 */
#include "platform/ui/screen_capture.h"

#include "platform/assets/texture2d.h"
#include "platform/ui/screen.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  const int w = Screen::width(), h = Screen::height();
  // One side of 0 is enough: 1280 x 0 has no pixels to hold.
  if (w <= 0 || h <= 0) return nullptr;
  auto frame = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame->SetPixel(x, y, Color32{0, 0, 0, 255});
  return frame;
}

}  // namespace engine
