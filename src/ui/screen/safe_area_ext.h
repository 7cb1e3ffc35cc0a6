// The display-cutout insets of the device, asked of the Android platform once
// and then kept for the life of the process.
#pragma once

#include "platform/java/player_activity.h"
#include "platform/ui/rect_transform.h"

class SafeAreaExt {
 public:
  // The engine's Java player class, whose static "currentActivity" is the
  // running activity.
  static constexpr const char* kPlayerClass = engine::java::kPlayerClassName;
  // Cutout insets are reported from this API level on.
  static constexpr int kFirstCutoutApiLevel = 28;

  // x: the left inset, y: the right inset (both pixels; not a position),
  // width and height: the screen size when the insets were read. All zero on
  // an API level below 28, on an emulator image (a model name containing
  // "sdk" in any case), on a device that reports no cutout, or when the
  // platform fails (logged); only a rectangle with a size is kept.
  static engine::Rect GetScreenSafeArea();

  // Forgets the kept rectangle (tests).
  static void Reset();

 private:
  static inline engine::Rect _safeAreaRect{};
};
