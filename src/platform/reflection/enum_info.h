// Run-time descriptions of enumerations: member names, values, descriptions
// and whether values combine as flags. Text forms and parsing follow the
// usual rules of reflective enumerations:
// - a value's text is its member's name, its number when no member has it,
//   or for flags the names of its members joined by ", " (lowest first);
// - parsing is case-sensitive and takes a number or comma-separated names
//   (their values or-ed), with white space around each part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct EnumMember {
  std::string name;
  int64_t value = 0;
  std::optional<std::string> description;
};

class EnumInfo {
 public:
  const std::string& name() const { return name_; }
  bool flags() const { return flags_; }
  const std::vector<EnumMember>& members() const { return members_; }

  std::string ToText(int64_t value) const;
  const EnumMember* FindName(std::string_view name) const;
  // The value, or the reason the text is not one.
  std::optional<int64_t> Parse(std::string_view text, std::string* error = nullptr) const;

  template <class E>
  static const EnumInfo* Of() {
    return Find(typeid(E));
  }
  static const EnumInfo* Find(std::type_index type);

  // The description of `type`, made empty on first use (see the Describe helpers).
  static EnumInfo& Add(std::type_index type, std::string name, bool flags);

 private:
  template <class E>
  friend class EnumBuilder;
  std::string name_;
  bool flags_ = false;
  std::vector<EnumMember> members_;
};

template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(EnumInfo& info) : info_(info) {}
  EnumBuilder& Value(std::string name, E value, std::optional<std::string> description = std::nullopt) {
    info_.members_.push_back({std::move(name), static_cast<int64_t>(value), std::move(description)});
    return *this;
  }

 private:
  EnumInfo& info_;
};

// Describes E once (start-up code); a second call for E adds to the first.
template <class E>
EnumBuilder<E> DescribeEnum(std::string fullName, bool flags = false) {
  return EnumBuilder<E>(EnumInfo::Add(typeid(E), std::move(fullName), flags));
}

}  // namespace engine
