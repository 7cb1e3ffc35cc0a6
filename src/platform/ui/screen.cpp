/*
 * Holds the screen's state in file-level variables behind static accessors. The sleep timeout and
 * the size are atomics, while the safe area is a plain optional: as long as it is empty, the
 * answer is worked out from the current size at each call.
 */
#include "platform/ui/screen.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_sleepTimeout{Screen::SystemSetting};
std::atomic<int> g_width{1280};
std::atomic<int> g_height{720};
std::optional<Rect> g_safeArea;  // main thread only
}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::set_sleepTimeout(int seconds) { g_sleepTimeout = seconds; }

int Screen::width() { return g_width.load(std::memory_order_relaxed); }
int Screen::height() { return g_height.load(std::memory_order_relaxed); }

void Screen::SetResolution(int width, int height) {
  // Negative sides become 0. The two stores are separate, so a reader on another thread can
  // briefly pair the new width with the old height.
  g_width.store(std::max(width, 0), std::memory_order_relaxed);
  g_height.store(std::max(height, 0), std::memory_order_relaxed);
}

Rect Screen::safeArea() {
  if (g_safeArea) return *g_safeArea;
  return {0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height())};
}

void Screen::set_safeArea(std::optional<Rect> area) { g_safeArea = area; }

}  // namespace engine
