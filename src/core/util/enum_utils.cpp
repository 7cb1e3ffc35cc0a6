/*
 * Looks up the value's text as a member name; text that matches no member, or a member without a
 * description, is returned unchanged.
 */
#include "core/util/enum_utils.h"

namespace Nox {

std::string EnumUtils::Describe(const engine::EnumInfo* info, int64_t value) {
  if (!info) return std::to_string(value);
  std::string text = info->ToText(value);
  const engine::EnumMember* member = info->FindName(text);
  return member && member->description ? *member->description : text;
}

}  // namespace Nox
