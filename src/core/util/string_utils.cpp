/*
 * Converts text to numbers and booleans, rewrites escapes and rich-text tags, tests for Chinese
 * characters, and formats sizes and JSON. The number conversions share two parsers that answer
 * nullopt unless the whole text is a number in range; each public method then chooses between
 * logging with a zero result and throwing. The text rewrites go through one replace helper, and
 * the colour tags through one tag builder. No state is kept between calls.
 */
#include "core/util/string_utils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <stdexcept>

#include "core/log/log.h"
#include "core/util/color_utils.h"
#include "platform/codec/utf.h"
#include "platform/text/format.h"

namespace Nox {
namespace {

// A fixed ASCII set, independent of the locale; the ideographic space U+3000 is not part of it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A whole decimal integer of type T, white space and a sign allowed around it.
template <class T>
std::optional<T> ParseDecimal(std::string_view s) {
  s = Trim(s);
  // std::from_chars accepts a leading '-' but not '+', so a plus is removed beforehand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Checking `end` refuses trailing text such as "12a"; `ec` reports a value that does not fit T,
  // such as "4294967296" for uint32_t.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A number in the default culture's format: white space around it, an
// optional leading sign, digits with ',' group separators (after the first
// digit, before the decimal point; their spacing is not checked), an optional
// '.' fraction and an exponent. Words ("inf", "NaN") and hexadecimal text are
// not numbers.
std::optional<double> ParseCultureNumber(std::string_view s) {
  s = Trim(s);
  // Collects the text in the form std::from_chars reads, without the plus sign and the group
  // separators: "+1,234.5e3" becomes "1234.5e3", which is 1234500.
  std::string plain;
  plain.reserve(s.size());
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain.push_back('-');
    ++i;
  }
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      plain.push_back(c);
    } else if (c == ',' && digits && !point) {
      continue;
    } else if (c == '.' && !point) {
      point = true;
      plain.push_back(c);
    } else {
      break;
    }
  }
  // Refuses text with a sign or point but no digit, such as "-" or ".", and also ",5", where the
  // loop stops at the comma.
  if (!digits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
    // Remembers where the exponent's digits must start, so "1e" and "1e+" are refused.
    const std::size_t exponent = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') plain.push_back(s[i++]);
    if (i == exponent) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A value outside the range of double, such as "1e999", also ends here as not a number.
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

// Being noreturn, it lets the callers end on a failed parse without a return value.
[[noreturn]] void FailParse(std::string_view what, std::string_view s) {
  throw std::invalid_argument("'" + std::string(s) + "' is not " + std::string(what));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty search text matches at every position, so the loop below would never end.
  if (from.empty()) return text;
  // The search goes on after the inserted text, so replacing "a" with "aa" ends and does not work
  // on its own output.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

constexpr char32_t kChineseFirst = 0x4E00, kChineseLast = 0x9FA5;

// The scripts' characters are UTF-16 code units; a character outside the
// basic plane is two surrogates, neither of them Chinese.
template <class Fn>
void ForEachCharacter(std::string_view s, Fn&& each) {
  for (char16_t u : engine::Utf8ToUtf16(s)) each(static_cast<char32_t>(u));
}

std::string ColorTag(std::string_view s, const std::string& digits) {
  std::string out = "<color=\"#";
  out.append(digits).append("\">").append(s).append("</color>");
  return out;
}

}  // namespace

// Text of white space only is not empty: it is logged and gives 0, the same number as a valid "0".
int32_t StringUtils::ToInt32(std::string_view s) {
  if (s.empty()) return 0;
  if (auto v = ParseDecimal<int32_t>(s)) return *v;
  Log::Error("string is not Int");
  return 0;
}

uint32_t StringUtils::ToUint32(std::string_view s) {
  if (s.empty()) return 0;
  // Text with a minus sign takes the signed parser, where only zero is accepted; "-5" is logged
  // and gives 0.
  if (Trim(s).substr(0, 1) != "-") {
    if (auto v = ParseDecimal<uint32_t>(s)) return *v;
  } else if (auto v = ParseDecimal<int64_t>(s); v && *v == 0) {
    return 0;  // "-0" is zero
  }
  Log::Error("string is not Uint ");
  return 0;
}

int32_t StringUtils::ToInt32(std::string_view s, int fromBase) {
  // Tested before the base, so empty text gives 0 even with a base that would otherwise throw.
  if (s.empty()) return 0;
  if (fromBase != 2 && fromBase != 8 && fromBase != 10 && fromBase != 16) {
    throw std::invalid_argument("ToInt32: base " + std::to_string(fromBase) + " is not 2, 8, 10 or 16");
  }
  if (fromBase == 10) {
    if (auto v = ParseDecimal<int32_t>(s)) return *v;
    FailParse("a decimal number", s);
  }
  // Outside base 10 the text is neither trimmed nor allowed a sign, so " ff" and "-1" throw.
  std::string_view digits = s;
  // The length test leaves a bare "0x" whole; parsing then stops at the 'x' and the call throws.
  if (fromBase == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  uint32_t bits = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, fromBase);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    FailParse("a number in base " + std::to_string(fromBase), s);
  }
  // The 32 bits are reinterpreted as signed: "80000000" in base 16 gives -2147483648. Longer
  // values have already failed as out of range.
  return static_cast<int32_t>(bits);
}

int64_t StringUtils::ToInt64(std::string_view s) {
  if (s.empty()) return 0;
  if (auto v = ParseDecimal<int64_t>(s)) return *v;
  FailParse("a 64-bit integer", s);
}

double StringUtils::ToDouble(std::string_view s) {
  if (s.empty()) return 0.0;
  const std::optional<double> value = ParseCultureNumber(s);
  if (!value) FailParse("a number", s);
  return *value;
}

bool StringUtils::ToBool(std::string_view s, bool v) {
  if (s.empty()) return v;
  // Compared before trimming, so " 1 " is false while " True " is true.
  if (s == "1") return true;
  const std::string_view t = Trim(s);
  auto equalsWord = [&](std::string_view word) {
    if (t.size() != word.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // Only the text is lowered, so `word` must be given in lower case. The cast is needed
      // because std::tolower is undefined for negative char values, which UTF-8 bytes can be.
      if (std::tolower(static_cast<unsigned char>(t[i])) != word[i]) return false;
    }
    return true;
  };
  return equalsWord("true");
}

// Turns the two characters backslash and 'n' into a real line break.
std::string StringUtils::Wrap(std::string_view str) { return ReplaceAll(std::string(str), "\\n", "\n"); }

std::string StringUtils::WrapSlash(std::string_view str) { return ReplaceAll(std::string(str), "\\", ""); }

// Turns the six-character escape into the ideographic space itself.
std::string StringUtils::WrapSpace(std::string_view str) {
  return ReplaceAll(std::string(str), "\\u3000", "\u3000");
}

std::string StringUtils::StringReplace(std::string_view str, const std::vector<std::string>& beReplaces,
                                       const std::vector<std::string>& replace) {
  std::string result(str);
  // Pairs apply in order, each to the result of the one before: replacing "a" by "b" and then "b"
  // by "c" turns "a" into "c". A search text that is empty or has no partner in `replace` is
  // skipped.
  for (std::size_t i = 0; i < beReplaces.size(); ++i) {
    if (!beReplaces[i].empty() && i < replace.size()) result = ReplaceAll(std::move(result), beReplaces[i], replace[i]);
  }
  return result;
}

std::string StringUtils::SetRichTextBold(std::string_view s) { return "<b>" + std::string(s) + "</b>"; }

std::string StringUtils::SetRichTextItalic(std::string_view s) { return "<i>" + std::string(s) + "</i>"; }

std::string StringUtils::SetRichTextSize(std::string_view s, int32_t size) {
  return "<size=" + std::to_string(size) + ">" + std::string(s) + "</size>";
}

// The colour text goes through a colour value and back, so the tag carries ColorToHex's spelling,
// not the caller's.
std::string StringUtils::SetRichTextColor(std::string_view s, std::string_view color) {
  return SetRichTextColor(s, ColorUtils::HexToColor(color));
}

std::string StringUtils::SetRichTextColor(std::string_view s, const glm::vec4& c) {
  return ColorTag(s, ColorUtils::ColorToHex(c));
}

std::string StringUtils::SetRichText(std::string_view s, const std::vector<RichTextStyle>& args) {
  std::string out;
  if (args.empty()) return std::string(s);
  // Styles do not nest: "b" and "i" on "x" give "<b>x</b><i>x</i>". A size that is not a number is
  // logged by ToInt32 and written as 0.
  for (const RichTextStyle& style : args) {
    if (style.styleType == "size") {
      out += SetRichTextSize(s, ToInt32(style.styleParam));
    } else if (style.styleType == "b") {
      out += SetRichTextBold(s);
    } else if (style.styleType == "i") {
      out += SetRichTextItalic(s);
    } else if (style.styleType == "color") {
      out += SetRichTextColor(s, style.styleParam);
    }
  }
  return out;
}

// One Chinese code unit is enough; empty text gives false.
bool StringUtils::CheckStringChineseReg(std::string_view text) {
  bool found = false;
  ForEachCharacter(text, [&](char32_t c) { found = found || (c >= kChineseFirst && c <= kChineseLast); });
  return found;
}

// Empty text gives true, since no character breaks the rule.
bool StringUtils::IsOnlyContainsChinese(std::string_view testStr) {
  bool only = true;
  ForEachCharacter(testStr, [&](char32_t c) { only = only && c >= kChineseFirst && c <= kChineseLast; });
  return only;
}

std::string StringUtils::FormatDateSize(float s, int round) {
  if (round < 0 || round > 15) {
    throw std::out_of_range("FormatDateSize: " + std::to_string(round) + " fractional digits (0 to 15 allowed)");
  }
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
  int unit = 0;
  // The comparison is strict, so 1024 stays "1024.00B" while 1536 becomes "1.50KB". Past GB the
  // number just grows.
  while (s > 1024.0f && unit < 3) {
    s *= 1.0f / 1024.0f;
    ++unit;
  }
  // Rounds halves to even at the chosen digit, as the default rounding mode does.
  const double scale = std::pow(10.0, round);
  // With `round` 0, 2560 bytes are 2.5KB, which rounds to the even 2 and prints "2.00KB".
  const double rounded = std::nearbyint(static_cast<double>(s) * scale) / scale;
  return engine::Format("{0:F2}", rounded) + kUnits[unit];
}

std::string StringUtils::FormatJsonString(std::string_view s) {
  std::string out;
  std::string open;  // the stack of open brackets
  auto tabs = [&] { out.append(open.size(), '\t'); };
  // Starts a new line only when the output is not already at the start of one, so nested brackets
  // leave no blank lines.
  auto lineBreak = [&] {
    if (!out.empty() && out.back() != '\t' && out.back() != '\n') {
      out += '\n';
      tabs();
    }
  };
  for (char c : s) {
    switch (c) {
      case '{':
      case '[':
        lineBreak();
        out += c;
        out += '\n';
        open += c;
        tabs();
        break;
      case '}':
      case ']': {
        if (open.empty()) throw std::invalid_argument("FormatJsonString: '" + std::string(1, c) + "' closes nothing");
        const char opener = c == '}' ? '{' : '[';
        if (open.back() != opener) {
          // A bracket of the wrong kind is logged and left out of the output; the stack stays
          // unchanged.
          Log::Warn("Count :" + std::to_string(open.size()) + " last Char " + std::string(1, open.back()));
          break;
        }
        open.pop_back();
        // The indentation was written for the inner level, so one tab is taken back before the
        // closing bracket: "{}" gives "{", a line break, then "}".
        if (!out.empty() && out.back() == '\t') out.pop_back();
        lineBreak();
        out += c;
        out += '\n';
        tabs();
        break;
      }
      case ',':
        out += ",\n";
        tabs();
        break;
      // Tabs and line breaks of the input are dropped because the layout is made anew; spaces are
      // kept.
      case '\t':
      case '\n':
      case '\r':
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace Nox
