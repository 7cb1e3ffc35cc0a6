// Text to numbers, booleans and enumeration values with defaults; rich-text
// tags; escape conversions of configuration text; JSON re-indentation; Chinese
// character tests; byte sizes with units.
//
// Conversions that the scripts rely on to fail (ToInt32 with a base, ToInt64,
// ToDouble, ToFloat) throw std::invalid_argument; the others log and answer
// their default. A null or empty text always gives the default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/console/console.h"
#include "platform/object/object.h"
#include "platform/reflection/enum_info.h"

namespace Nox {

class StringUtils {
 public:
  // One style of SetRichText: "size" (styleParam the size in decimal), "b",
  // "i" or "color" (styleParam hexadecimal colour text). An engine object so
  // the scripts can make them; copies are new objects.
  class RichTextStyle : public engine::Object {
   public:
    RichTextStyle(std::string sType, std::string param) : styleType(std::move(sType)), styleParam(std::move(param)) {}
    RichTextStyle(const RichTextStyle& o) : engine::Object(), styleType(o.styleType), styleParam(o.styleParam) {}
    RichTextStyle& operator=(const RichTextStyle& o) {
      styleType = o.styleType;
      styleParam = o.styleParam;
      return *this;
    }
    std::string styleType;
    std::string styleParam;
  };

  StringUtils() = default;

  static int32_t ToInt32(std::string_view s);
  static uint32_t ToUint32(std::string_view s);
  // Base 2, 8, 10 or 16; in bases other than 10 the text is the number's bits
  // ("ffffffff" is -1) and base 16 may start with "0x".
  static int32_t ToInt32(std::string_view s, int fromBase);
  static int64_t ToInt64(std::string_view s);
  static double ToDouble(std::string_view s);
  static float ToFloat(std::string_view s) { return static_cast<float>(ToDouble(s)); }
  // "1" is true; then the words true and false in any case with white space
  // around; any other text is false, not `v`.
  static bool ToBool(std::string_view s, bool v);
  template <class E>
  static E GetEnum(std::string_view s, E d) {
    if (s.empty()) return d;
    const engine::EnumInfo* info = engine::EnumInfo::Of<E>();
    std::string error = "the enumeration is not described";
    if (auto value = info ? info->Parse(s, &error) : std::nullopt) return static_cast<E>(*value);
    engine::Console::Error(error);
    return d;
  }

  static std::string Wrap(std::string_view str);
  static std::string WrapSlash(std::string_view str);
  static std::string WrapSpace(std::string_view str);
  // WrapSpace of WrapSlash: every backslash goes, so no escape survives to
  // become a character (configuration text relies on exactly that).
  static std::string FormatStr(std::string_view str) { return WrapSpace(WrapSlash(str)); }
  static std::string StringReplace(std::string_view str, const std::vector<std::string>& beReplaces,
                                   const std::vector<std::string>& replace);

  static std::string SetRichTextBold(std::string_view s);
  static std::string SetRichTextItalic(std::string_view s);
  static std::string SetRichTextSize(std::string_view s, int32_t size);
  // Throws std::invalid_argument for colour text that is not hexadecimal.
  static std::string SetRichTextColor(std::string_view s, std::string_view color);
  static std::string SetRichTextColor(std::string_view s, const glm::vec4& c);
  // Each style wraps its own copy of `s`, the copies joined in order.
  static std::string SetRichText(std::string_view s, const std::vector<RichTextStyle>& args);

  static bool CheckStringChineseReg(std::string_view text);
  static bool IsOnlyContainsChinese(std::string_view testStr);
  // Bytes with a unit ("1.50KB"), rounded to `round` digits (0 to 15, else
  // std::out_of_range) half to even, written with two.
  static std::string FormatDateSize(float s, int round);
  // Re-indents JSON text with tabs, one pass over its characters; a closing
  // bracket with none open throws std::invalid_argument.
  static std::string FormatJsonString(std::string_view s);
};

}  // namespace Nox
