#include "platform/ui/screen.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace engine {
namespace {
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
std::atomic<int> g_sleepTimeout{Screen::SystemSetting};
std::atomic<int> g_width{kDefaultWidth};
std::atomic<int> g_height{kDefaultHeight};
std::atomic<ScreenOrientation> g_orientation{ScreenOrientation::Portrait};
std::mutex g_safeAreaMutex;
std::optional<Rect> g_safeArea;
}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::set_sleepTimeout(int seconds) { g_sleepTimeout = seconds; }

int Screen::width() { return g_width.load(std::memory_order_relaxed); }
int Screen::height() { return g_height.load(std::memory_order_relaxed); }

void Screen::SetResolution(int width, int height) {
  g_width.store(std::max(width, 0), std::memory_order_relaxed);
  g_height.store(std::max(height, 0), std::memory_order_relaxed);
  std::lock_guard lock(g_safeAreaMutex);
  g_safeArea.reset();
}

ScreenOrientation Screen::orientation() { return g_orientation.load(std::memory_order_relaxed); }
void Screen::set_orientation(ScreenOrientation value) { g_orientation.store(value, std::memory_order_relaxed); }

Rect Screen::safeArea() {
  std::lock_guard lock(g_safeAreaMutex);
  if (g_safeArea) return *g_safeArea;
  return {0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height())};
}

void Screen::SetSafeArea(const Rect& area) {
  std::lock_guard lock(g_safeAreaMutex);
  g_safeArea = area;
}

void Screen::Reset() {
  g_sleepTimeout = SystemSetting;
  SetResolution(kDefaultWidth, kDefaultHeight);
  set_orientation(ScreenOrientation::Portrait);
}

}  // namespace engine
