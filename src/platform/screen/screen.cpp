/*
 * Keeps the screen size in two process-wide atomics and makes opaque black textures of that size
 * on request.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <atomic>

#include "platform/assets/texture2d.h"

namespace engine {
namespace {

// Relaxed order is enough, since each value is a plain number that guards no other data.
std::atomic<int> g_width{1280};
std::atomic<int> g_height{720};

}  // namespace

int Screen::width() { return g_width.load(std::memory_order_relaxed); }
int Screen::height() { return g_height.load(std::memory_order_relaxed); }

void Screen::SetResolution(int width, int height) {
  g_width.store(std::max(width, 0), std::memory_order_relaxed);
  g_height.store(std::max(height, 0), std::memory_order_relaxed);
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  // Read once, so texture and loops agree even if SetResolution runs meanwhile.
  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) return nullptr;
  auto frame = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) frame->SetPixel(x, y, Color32{0, 0, 0, 255});
  return frame;
}

}  // namespace engine
