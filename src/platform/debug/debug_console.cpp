/*
 * Keeps the debug options and buttons that game code registers, and lets callers read, set and
 * press them by shown name. Everything lives in one process-wide state without a lock, so calls
 * from different threads must not overlap. Containers add options and buttons in bulk, while
 * single options go through a duplicate check; lookups then scan in order of registration and take
 * the first match.
 */
#include "platform/debug/debug_console.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

struct State {
  bool initialized = false;
  bool trigger = true;
  // Held only for lifetime, so that callbacks which point into an owner stay usable.
  std::vector<std::shared_ptr<void>> owners;
  // Stable addresses: callers keep pointers into these between calls.
  std::vector<std::unique_ptr<DebugOption>> options;
  std::vector<std::unique_ptr<DebugMethod>> buttons;
  std::vector<std::string> pinned;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, int, std::less<>> notices;
};

State& Console() {
  static State state;
  return state;
}

}  // namespace

void DebugConsole::Init() { Console().initialized = true; }
bool DebugConsole::initialized() { return Console().initialized; }
void DebugConsole::SetTrigger(bool enabled) { Console().trigger = enabled; }
bool DebugConsole::triggerEnabled() { return Console().trigger; }

void DebugConsole::AddOptionContainer(std::shared_ptr<void> owner, DebugOptionsDescription description) {
  State& s = Console();
  s.owners.push_back(std::move(owner));
  for (DebugOption& option : description.properties) s.options.push_back(std::make_unique<DebugOption>(std::move(option)));
  for (DebugMethod& method : description.methods) {
    // A button press passes no arguments, so methods that take some are dropped here. Unlike
    // AddOption, this path does not look for duplicates.
    if (method.parameterCount == 0) s.buttons.push_back(std::make_unique<DebugMethod>(std::move(method)));
  }
}

void DebugConsole::AddOption(DebugOption option) {
  // One entry per shown name and category: adding the same option again
  // (a switch turned on twice) shows it once.
  for (const auto& o : Console().options) {
    // "Speed" under "Player" and "Speed" under "Enemy" are both kept, but FindOption("Speed")
    // returns whichever was added first.
    if (o->shownName() == option.shownName() && o->category == option.category) return;
  }
  Console().options.push_back(std::make_unique<DebugOption>(std::move(option)));
}

void DebugConsole::PinOption(std::string_view shownName) {
  auto& pinned = Console().pinned;
  if (std::find(pinned.begin(), pinned.end(), shownName) == pinned.end()) pinned.emplace_back(shownName);
}

void DebugConsole::NotifyValueChanged(std::string_view shownName) {
  // Only counts; it neither calls the getter nor checks that an option has this name.
  State& s = Console();
  const auto it = s.notices.find(shownName);
  if (it != s.notices.end()) {
    ++it->second;
  } else {
    s.notices.emplace(std::string(shownName), 1);
  }
}

// The pointers stay valid as more options are added, because each option has its own allocation,
// but not past Reset.
std::vector<const DebugOption*> DebugConsole::Options() {
  std::vector<const DebugOption*> list;
  for (const auto& o : Console().options) list.push_back(o.get());
  return list;
}

std::vector<const DebugMethod*> DebugConsole::Buttons() {
  std::vector<const DebugMethod*> list;
  for (const auto& b : Console().buttons) list.push_back(b.get());
  return list;
}

const DebugOption* DebugConsole::FindOption(std::string_view shownName) {
  for (const auto& o : Console().options) {
    if (o->shownName() == shownName) return o.get();
  }
  return nullptr;
}

std::optional<DebugValue> DebugConsole::Value(std::string_view shownName) {
  const DebugOption* option = FindOption(shownName);
  // An option without a getter gives the same answer as an unknown name.
  if (!option || !option->get) return std::nullopt;
  return option->get();
}

bool DebugConsole::SetValue(std::string_view shownName, const DebugValue& value) {
  const DebugOption* option = FindOption(shownName);
  if (!option || option->readOnly()) return false;
  // The value reaches the setter as given: min, max and step are not applied, and no change notice
  // is counted.
  option->set(value);
  return true;
}

bool DebugConsole::Press(std::string_view shownName) {
  for (const auto& b : Console().buttons) {
    if (b->shownName() == shownName) {
      // Returns right after the call, so a button that registers further buttons does not upset
      // this loop. A button with nothing to invoke still counts as pressed.
      if (b->invoke) b->invoke();
      return true;
    }
  }
  return false;
}

const std::vector<std::string>& DebugConsole::pinned() { return Console().pinned; }

int DebugConsole::changeNotices(std::string_view shownName) {
  const auto& notices = Console().notices;
  const auto it = notices.find(shownName);
  return it == notices.end() ? 0 : it->second;
}

int DebugConsole::containerCount() { return static_cast<int>(Console().owners.size()); }

// Also releases the owners and turns the trigger back on, its default.
void DebugConsole::Reset() { Console() = State{}; }

}  // namespace engine
