#include "platform/java/player_activity.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/screen.h"

namespace engine::java {
namespace {

struct Insets {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// Pixels from each edge of the screen to the safe area.
Insets ScreenInsets() {
  // The safe area's y counts up from the bottom edge: with a screen height of 1000, y 30 and an
  // area height of 900, the bottom inset is 30 and the top one 70.
  const Rect area = Screen::safeArea();
  // Negative gaps count as 0, and rounding means a gap of 0.4 pixels is no inset.
  const auto px = [](float v) { return static_cast<int32_t>(std::lround(std::max(v, 0.0f))); };
  return {px(area.x), px(static_cast<float>(Screen::height()) - (area.y + area.height)),
          px(static_cast<float>(Screen::width()) - (area.x + area.width)), px(area.y)};
}

std::shared_ptr<JavaClass> Chained(const char* name, const char* method, const char* result,
                                   std::function<JavaValue()> next) {
  auto cls = std::make_shared<JavaClass>(name);
  cls->AddMethod(method, std::string("()L") + result + ";",
                 [next = std::move(next)](JavaObject&, std::span<const JavaValue>) { return next(); });
  return cls;
}

}  // namespace

std::shared_ptr<JavaClass> MakePlayerClass() {
  auto cutout = std::make_shared<JavaClass>("android.view.DisplayCutout");
  const auto inset = [](int32_t Insets::*side) {
    return [side](JavaObject&, std::span<const JavaValue>) -> JavaValue { return ScreenInsets().*side; };
  };
  cutout->AddMethod("getSafeInsetLeft", "()I", inset(&Insets::left))
      .AddMethod("getSafeInsetTop", "()I", inset(&Insets::top))
      .AddMethod("getSafeInsetRight", "()I", inset(&Insets::right))
      .AddMethod("getSafeInsetBottom", "()I", inset(&Insets::bottom));
  auto insets = Chained("android.view.WindowInsets", "getDisplayCutout", "android/view/DisplayCutout",
                        [cutout]() -> JavaValue {
                          // An empty JavaValue holds monostate, which is Java null.
                          if (!ScreenInsets().any()) return {};
                          return cutout->New();
                        });
  auto view = Chained("android.view.View", "getRootWindowInsets", "android/view/WindowInsets",
                      [insets]() -> JavaValue { return insets->New(); });
  auto window = Chained("android.view.Window", "getDecorView", "android/view/View",
                        [view]() -> JavaValue { return view->New(); });
  auto activity = Chained("android.app.Activity", "getWindow", "android/view/Window",
                          [window]() -> JavaValue { return window->New(); });
  auto player = std::make_shared<JavaClass>(kPlayerClassName);
  player->SetStaticField("currentActivity", activity->New());
  return player;
}

}  // namespace engine::java
