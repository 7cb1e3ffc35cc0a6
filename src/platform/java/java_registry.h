// The stand-in's class path: the "Java" classes known to the process, by name.
//
// Whoever needs a Java class registers it (the tests, the app's own stand-ins);
// lookups of anything else fail as a real class loader would. The device model
// and API level are settings of this stand-in, also published the way Android
// publishes them (android.os.Build.MODEL, android.os.Build$VERSION.SDK_INT);
// so is the engine's player class (player_activity.h), whose display cutout
// follows the engine screen's safe area.
// Registration and lookup are thread-safe; a class's tables are filled before
// it is used.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/java/java_class.h"

namespace engine::java {

class JavaRegistry {
 public:
  // A fresh, empty class under `name` (dotted or slashed), replacing an earlier one.
  static std::shared_ptr<JavaClass> Register(std::string_view name);
  static void Unregister(std::string_view name);

  // Throws JavaException ("java.lang.ClassNotFoundException: ...") when absent.
  static std::shared_ptr<JavaClass> FindClass(std::string_view name);

  // Drops every registered class and puts the settings back to their defaults.
  static void Reset();

  static void SetDeviceModel(std::string model);
  static std::string DeviceModel();
  static void SetApiLevel(int level);
  static int ApiLevel();
};

}  // namespace engine::java
