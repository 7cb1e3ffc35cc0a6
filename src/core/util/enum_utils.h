// Display texts of enumeration values: the description annotated on the
// member a value names, else the value's own text form. The enumeration must
// be described (engine::DescribeEnum); an undescribed one reads as its number.
#pragma once

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/reflection/enum_info.h"

namespace Nox {

class EnumUtils {
 public:
  template <class E>
  static std::string ToDescription(E value) {
    return Describe(engine::EnumInfo::Of<E>(), static_cast<int64_t>(value));
  }
  template <class E>
  static std::string GetEnumDescription(int32_t value) {
    return ToDescription(static_cast<E>(value));
  }
  // Throws std::invalid_argument when `value` holds no E.
  template <class E>
  static std::string GetEnumDescription(const std::any& value) {
    const E* e = std::any_cast<E>(&value);
    if (!e) throw std::invalid_argument("GetEnumDescription: the value is not of the enumeration asked for");
    return ToDescription(*e);
  }
  template <class E>
  static std::string GetEnumDescription(E value) {
    return ToDescription(value);
  }

  // The same for an enumeration known by its description (scripts pass numbers).
  static std::string Describe(const engine::EnumInfo* info, int64_t value);
};

}  // namespace Nox
