/*
 * Registers enumeration descriptions by C++ type and converts between their values and text. One
 * process-wide registry holds the descriptions: Add creates or returns one, Find looks it up.
 * ToText tries an exact member before splitting a flags value, and Parse goes the other way,
 * choosing between a number and a list of names by the first character.
 */
#include "platform/reflection/enum_info.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/reflection/type_keyed_registry.h"

namespace engine {
namespace {

// A function-local static is built on first use, so start-up code in other source files can
// register before this one has been initialised.
TypeKeyedRegistry<EnumInfo>& Infos() {
  static TypeKeyedRegistry<EnumInfo> registry;
  return registry;
}

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts only a complete decimal int64: trailing characters, an empty string or a number out of
// range give nullopt.
std::optional<int64_t> ParseNumber(std::string_view s) {
  // std::from_chars takes a leading minus but not a plus, so the plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

// The name and flags count only when the type is new; a later call returns the existing entry
// unchanged. The lambda runs under the registry's lock, so it must not use the registry itself.
EnumInfo& EnumInfo::Add(std::type_index type, std::string name, bool flags) {
  return Infos().GetOrAdd(type, [&] {
    auto info = std::make_unique<EnumInfo>();
    info->name_ = std::move(name);
    info->flags_ = flags;
    return info;
  });
}

const EnumInfo* EnumInfo::Find(std::type_index type) { return Infos().Find(type); }

const EnumMember* EnumInfo::FindName(std::string_view name) const {
  for (const EnumMember& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string EnumInfo::ToText(int64_t value) const {
  for (const EnumMember& m : members_) {
    if (m.value == value) return m.name;
  }
  // Zero has no bits to split, so without a member of its own it prints as "0" even for flags.
  if (!flags_ || value == 0) return std::to_string(value);
  // Largest members first, each taken while it still fits in what is left.
  std::vector<const EnumMember*> sorted;
  for (const EnumMember& m : members_) sorted.push_back(&m);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const EnumMember* a, const EnumMember* b) { return a->value > b->value; });
  // With members A=1, B=2 and C=4, the value 5 takes C, skips B and takes A, leaving 0; the
  // reversed join below gives "A, C".
  uint64_t rest = static_cast<uint64_t>(value);
  std::vector<const EnumMember*> taken;
  for (const EnumMember* m : sorted) {
    const auto bits = static_cast<uint64_t>(m->value);
    if (bits != 0 && (rest & bits) == bits) {
      taken.push_back(m);
      rest &= ~bits;
    }
  }
  // One bit that no member covers turns the whole value into a number: 9 with those members leaves
  // 8 and prints "9".
  if (rest != 0) return std::to_string(value);
  std::string text;
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    if (!text.empty()) text += ", ";
    text += (*it)->name;
  }
  return text;
}

std::optional<int64_t> EnumInfo::Parse(std::string_view text, std::string* error) const {
  const std::string_view whole = Trim(text);
  auto fail = [&](std::string why) -> std::optional<int64_t> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (whole.empty()) return fail("Must specify valid information for parsing in the string.");
  const char first = whole.front();
  // A leading digit or sign commits to a number; names are not tried afterwards.
  if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
    if (auto v = ParseNumber(whole)) return v;
    return fail("Requested value '" + std::string(text) + "' was not found.");
  }
  int64_t value = 0;
  std::string_view rest = whole;
  while (true) {
    const auto comma = rest.find(',');
    // Without a comma, substr(0, npos) takes all that is left, which makes this the last part.
    const std::string_view part = Trim(rest.substr(0, comma));
    const EnumMember* m = FindName(part);
    if (!m) return fail("Requested value '" + std::string(part) + "' was not found.");
    value |= m->value;
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return value;
}

}  // namespace engine
