/*
 * Asks Android through Java calls for the display cutout and keeps the insets in a rect with the
 * screen size. GetScreenSafeArea first checks that the device reports cutouts, then returns the
 * kept rect or queries the current activity's window. The result stays until Reset, so Reset must
 * be called when the insets may have changed.
 */
#include "ui/screen/safe_area_ext.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/console/console.h"
#include "platform/java/java_registry.h"
#include "platform/text/format.h"
#include "platform/ui/screen.h"

namespace {

using engine::java::JavaObject;
using engine::java::JavaType;
using engine::java::JavaValue;

// Null goes in and comes out, and a result that is not an object also counts as null, so calls can
// be nested without a test between them.
std::shared_ptr<JavaObject> CallObject(const std::shared_ptr<JavaObject>& on, std::string_view method) {
  if (!on) return nullptr;
  JavaValue v = on->Call(method, JavaType::Object, {});
  auto* object = std::get_if<std::shared_ptr<JavaObject>>(&v);
  return object ? *object : nullptr;
}

// A result that is not an int counts as 0, that is, as no inset.
int CallInt(JavaObject& on, std::string_view method) {
  JavaValue v = on.Call(method, JavaType::Int, {});
  const auto* value = std::get_if<int32_t>(&v);
  return value ? *value : 0;
}

// Below the first API level with cutouts, or on an emulator image: no insets.
bool CutoutsReported() {
  const JavaValue level = engine::java::JavaRegistry::FindClass("android.os.Build$VERSION")->GetStatic("SDK_INT");
  const auto* sdk = std::get_if<int32_t>(&level);
  if (!sdk || *sdk < SafeAreaExt::kFirstCutoutApiLevel) return false;
  const JavaValue modelValue = engine::java::JavaRegistry::FindClass("android.os.Build")->GetStatic("MODEL");
  const auto* model = std::get_if<std::string>(&modelValue);
  // An unreadable model becomes an empty string and passes as a real device. A name such as
  // "Android SDK built for x86" contains "sdk" once lowered and is turned away.
  std::string lower = model ? *model : std::string();
  // The unsigned char parameter matters, because tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("sdk") == std::string::npos;
}

}  // namespace

engine::Rect SafeAreaExt::GetScreenSafeArea() {
  try {
    if (!CutoutsReported()) return {};
    // A screen size that is not 0 marks the rect as filled, so insets of 0 are kept as a valid
    // result too.
    if (_safeAreaRect.width != 0.0f && _safeAreaRect.height != 0.0f) return _safeAreaRect;
    const JavaValue activityValue = engine::java::JavaRegistry::FindClass(kPlayerClass)->GetStatic("currentActivity");
    const auto* activity = std::get_if<std::shared_ptr<JavaObject>>(&activityValue);
    // Runs from the inside out: activity, window, decor view, window insets, cutout. A null at any
    // step carries through to the test below.
    std::shared_ptr<JavaObject> cutout = CallObject(
        CallObject(CallObject(CallObject(activity ? *activity : nullptr, "getWindow"), "getDecorView"),
                   "getRootWindowInsets"),
        "getDisplayCutout");
    // No window insets or no cutout: nothing to keep out of, and nothing kept.
    if (!cutout) return {};
    const int left = CallInt(*cutout, "getSafeInsetLeft");
    CallInt(*cutout, "getSafeInsetTop");
    const int right = CallInt(*cutout, "getSafeInsetRight");
    CallInt(*cutout, "getSafeInsetBottom");
    // The rect is used as a carrier: x holds the left inset and y the right one. Insets of 80 and
    // 0 on a 2400 by 1080 screen give (80, 0, 2400, 1080).
    _safeAreaRect = {static_cast<float>(left), static_cast<float>(right), static_cast<float>(engine::Screen::width()),
                     static_cast<float>(engine::Screen::height())};
    engine::Console::Log(engine::Format("Safe Area:{0}", engine::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})",
                                                                         _safeAreaRect.x, _safeAreaRect.y,
                                                                         _safeAreaRect.width, _safeAreaRect.height)));
    return _safeAreaRect;
  } catch (const engine::java::JavaException& e) {
    // A Java call that throws does so before the rect is stored, so nothing is kept and the next
    // call queries again.
    engine::Console::Error(std::string("SafeAreaExt.GetScreenSafeArea: the platform query failed: ") + e.what());
    return {};
  }
}

// An empty rect has width 0, which makes the next GetScreenSafeArea query the platform again.
void SafeAreaExt::Reset() { _safeAreaRect = {}; }
