// The engine's Java player class as the stand-in bridge publishes it: its
// static "currentActivity" answers the window chain that the display-cutout
// query walks (getWindow, getDecorView, getRootWindowInsets,
// getDisplayCutout). The cutout follows the engine screen's safe area: its
// insets are what the safe area leaves out on each side, and a safe area
// covering the whole screen is a device without a cutout (no cutout object).
#pragma once

#include <memory>

#include "platform/java/java_class.h"

namespace engine::java {

inline constexpr const char* kPlayerClassName = "com.nox.engine.NoxPlayerActivity";
// The activity's field holding the engine's player object (its view getter
// is "getView"), and the player's field holding the soft keyboard's dialog
// while one is shown. Headless, no keyboard is ever shown: the activity
// carries no player object.
inline constexpr const char* kPlayerObjectField = "mNoxPlayer";
inline constexpr const char* kSoftInputDialogField = "mSoftInputDialog";

std::shared_ptr<JavaClass> MakePlayerClass();

}  // namespace engine::java
