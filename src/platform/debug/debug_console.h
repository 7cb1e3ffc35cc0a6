// The in-game debug console. An options object registers with it by
// describing its public properties (each shown as an option under a category,
// with a display name, a number range, a step and a sort value) and its public
// methods (those without arguments shown as buttons). Options can also be
// added at run time from a getter, pinned to the console's top bar, and told
// that their value changed. Headless nothing is drawn: tests and automation
// read the options, set values and press buttons through the same entries a
// player's taps would reach.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using DebugValue = std::variant<bool, int, float, std::string>;

// A number or switch value as T (texts read as T's zero).
template <class T>
T DebugValueAs(const DebugValue& value) {
  if (const auto* b = std::get_if<bool>(&value)) return static_cast<T>(*b);
  if (const auto* i = std::get_if<int>(&value)) return static_cast<T>(*i);
  if (const auto* f = std::get_if<float>(&value)) return static_cast<T>(*f);
  return T{};
}

struct DebugOption {
  DebugOption() = default;
  DebugOption(std::string property_, std::string category_, std::string displayName_,
              std::optional<float> min_ = std::nullopt, std::optional<float> max_ = std::nullopt, float step_ = 0.0f,
              int sort_ = 0)
      : property(std::move(property_)), category(std::move(category_)), displayName(std::move(displayName_)),
        min(min_), max(max_), step(step_), sort(sort_) {}

  std::string property;  // the member's own name
  std::string category;
  std::string displayName;  // empty: the console shows `property`
  std::optional<float> min, max;
  float step = 0.0f;
  int sort = 0;
  // Names of an enumeration's values, for options that read as one.
  std::vector<std::pair<std::string, int>> enumValues;
  std::function<DebugValue()> get;
  std::function<void(const DebugValue&)> set;  // none: read-only

  const std::string& shownName() const { return displayName.empty() ? property : displayName; }
  bool readOnly() const { return !set; }
};

struct DebugMethod {
  DebugMethod() = default;
  DebugMethod(std::string method_, std::string category_, std::string displayName_, int sort_, int parameterCount_,
              std::function<void()> invoke_)
      : method(std::move(method_)), category(std::move(category_)), displayName(std::move(displayName_)),
        sort(sort_), parameterCount(parameterCount_), invoke(std::move(invoke_)) {}

  std::string method;
  std::string category;
  std::string displayName;
  int sort = 0;
  int parameterCount = 0;  // only methods without arguments become buttons
  std::function<void()> invoke;

  const std::string& shownName() const { return displayName.empty() ? method : displayName; }
};

struct DebugOptionsDescription {
  std::vector<DebugOption> properties;
  std::vector<DebugMethod> methods;
};

class DebugConsole {
 public:
  static void Init();
  static bool initialized();
  // Whether the opening gesture opens the console.
  static void SetTrigger(bool enabled);
  static bool triggerEnabled();

  // The console keeps `owner` alive for the rest of the process.
  static void AddOptionContainer(std::shared_ptr<void> owner, DebugOptionsDescription description);
  // An option already shown under that name and category is not added again.
  static void AddOption(DebugOption option);
  static void PinOption(std::string_view shownName);
  static void NotifyValueChanged(std::string_view shownName);

  // What a player would see and tap, by shown name.
  static std::vector<const DebugOption*> Options();
  static std::vector<const DebugMethod*> Buttons();
  static const DebugOption* FindOption(std::string_view shownName);
  static std::optional<DebugValue> Value(std::string_view shownName);
  // False for an unknown or read-only option.
  static bool SetValue(std::string_view shownName, const DebugValue& value);
  // False when no button has that name.
  static bool Press(std::string_view shownName);
  static const std::vector<std::string>& pinned();
  // How often an option was told that its value changed.
  static int changeNotices(std::string_view shownName);
  static int containerCount();

  static void Reset();
};

}  // namespace engine
