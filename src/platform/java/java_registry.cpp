/*
 * Maps dotted names to Java classes and holds the device settings, all in one state behind one
 * mutex. Public functions enter through Ready, which publishes the built-in classes on first use,
 * and take the lock afterwards. Changing a setting also republishes the classes that expose it.
 */
#include "platform/java/java_registry.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/java/player_activity.h"

namespace engine::java {
namespace {

constexpr const char* kDefaultModel = "Headless";
constexpr int kDefaultApiLevel = 33;
constexpr const char* kBuildClass = "android.os.Build";
constexpr const char* kVersionClass = "android.os.Build$VERSION";

// The mutex guards every other member.
struct RegistryState {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
  std::string model = kDefaultModel;
  int api_level = kDefaultApiLevel;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

// Makes "android/os/Build" and "android.os.Build" the same key.
std::string DottedName(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '/', '.');
  return out;
}

// The platform's own classes, recreated after a reset; caller holds the lock.
void PublishDeviceClasses(RegistryState& s) {
  // Builds new class objects rather than editing the published ones, so code already holding a
  // class keeps the values it had.
  auto build = std::make_shared<JavaClass>(kBuildClass);
  build->SetStaticField("MODEL", s.model);
  s.classes[kBuildClass] = build;
  auto version = std::make_shared<JavaClass>(kVersionClass);
  version->SetStaticField("SDK_INT", static_cast<int32_t>(s.api_level));
  s.classes[kVersionClass] = version;
}

// The engine's own player class, whose activity the platform queries reach.
void PublishPlayerClass(RegistryState& s) { s.classes[kPlayerClassName] = MakePlayerClass(); }

struct Init {
  Init() {
    // Must use State, not Ready: Ready is still constructing this object, and re-entering it would
    // be undefined.
    RegistryState& s = State();
    std::lock_guard lock(s.mutex);
    PublishDeviceClasses(s);
    // The player class is made with the lock held, so making it must not call back into
    // JavaRegistry; the mutex isn't recursive.
    PublishPlayerClass(s);
  }
};

RegistryState& Ready() {
  // A local static is initialised once even when threads race. Call Ready before locking, since
  // Init takes the same mutex.
  static Init init;
  return State();
}

}  // namespace

std::shared_ptr<JavaClass> JavaRegistry::Register(std::string_view name) {
  RegistryState& s = Ready();
  const std::string dotted = DottedName(name);
  auto cls = std::make_shared<JavaClass>(dotted);
  std::lock_guard lock(s.mutex);
  // The class is visible to lookups from here on, while its tables are still empty.
  s.classes[dotted] = cls;
  return cls;
}

void JavaRegistry::Unregister(std::string_view name) {
  RegistryState& s = Ready();
  const std::string dotted = DottedName(name);
  std::lock_guard lock(s.mutex);
  s.classes.erase(dotted);
}

std::shared_ptr<JavaClass> JavaRegistry::FindClass(std::string_view name) {
  RegistryState& s = Ready();
  const std::string dotted = DottedName(name);
  std::lock_guard lock(s.mutex);
  auto it = s.classes.find(dotted);
  if (it == s.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + dotted);
  // The caller shares ownership, so the class outlives a later Unregister or Reset for as long as
  // it's held.
  return it->second;
}

void JavaRegistry::Reset() {
  RegistryState& s = Ready();
  std::lock_guard lock(s.mutex);
  s.classes.clear();
  // Defaults go in before publishing, because the device classes copy the settings when they are
  // built.
  s.model = kDefaultModel;
  s.api_level = kDefaultApiLevel;
  PublishDeviceClasses(s);
  PublishPlayerClass(s);
}

void JavaRegistry::SetDeviceModel(std::string model) {
  RegistryState& s = Ready();
  std::lock_guard lock(s.mutex);
  s.model = std::move(model);
  // This replaces both device classes, including any registered under those names by hand.
  PublishDeviceClasses(s);
}

std::string JavaRegistry::DeviceModel() {
  RegistryState& s = Ready();
  std::lock_guard lock(s.mutex);
  return s.model;
}

void JavaRegistry::SetApiLevel(int level) {
  RegistryState& s = Ready();
  std::lock_guard lock(s.mutex);
  s.api_level = level;
  PublishDeviceClasses(s);
}

int JavaRegistry::ApiLevel() {
  RegistryState& s = Ready();
  std::lock_guard lock(s.mutex);
  return s.api_level;
}

}  // namespace engine::java
