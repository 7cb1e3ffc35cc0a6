/*
 * Formats integers, doubles and floats by reducing each value to a Digits record, significant
 * decimal digits plus a point position, from which the layout code works. ParseStandard then
 * decides between a one-letter specifier, handled by a switch, and a custom pattern, handled by
 * AppendCustom. Binary values are converted only after that decision, because the specifier sets
 * how many digits std::to_chars rounds to; integers are exact and are rounded here where needed. A
 * rejected format raises FormatError before any text is appended to the caller's string.
 */
#include "platform/text/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/text/format_error.h"

namespace engine {
namespace {

constexpr int kMaxPrecision = 99;
// The longest fixed text: 309 integer digits of the largest double, a point,
// kMaxPrecision decimals and the two more that percent scaling needs.
constexpr int kMaxChars = 512;

// A decimal value as significant digits and a point position:
// value = 0.d[0]d[1]...d[n-1] x 10^scale. Digits past n read as zeros.
struct Digits {
  // Characters '0' to '9', not numeric values. Only the first n are set, so an index that may
  // reach n goes through At.
  char d[kMaxChars];
  int n = 0;
  // 123.45 is held as digits 12345 with scale 3, and 0.00125 as digits 125 with scale -2.
  int scale = 0;
  // Kept apart from the digits, so that a custom section can leave the sign out.
  bool negative = false;

  // A negative k also reads as zero, which supplies the zeros right after the point when scale is
  // negative.
  char At(int k) const { return k >= 0 && k < n ? d[k] : '0'; }
  bool IsZero() const { return n == 0; }
  void Trim() {
    while (n > 0 && d[n - 1] == '0') --n;
    // Zero has a single form, n == 0 with scale 0; the layout code counts integer digits from
    // scale and would print extra zeros otherwise.
    if (n == 0) scale = 0;
  }
};

// Reads the text std::to_chars wrote ("-0.00125", "1.5e+10").
void ParseChars(const char* s, const char* end, Digits& x) {
  x.n = 0;
  x.negative = false;
  if (s < end && *s == '-') {
    x.negative = true;
    ++s;
  }
  int seen = 0;
  int leading_zeros = 0;
  int point = -1;
  for (; s < end && *s != 'e'; ++s) {
    if (*s == '.') {
      point = seen;
      continue;
    }
    ++seen;
    // Leading zeros are counted but not stored, so d[0] of a nonzero value is never '0'.
    if (x.n == 0 && *s == '0') ++leading_zeros;
    else x.d[x.n++] = *s;
  }
  if (point < 0) point = seen;
  int exponent = 0;
  if (s < end) {
    ++s;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over first.
    if (s < end && *s == '+') ++s;
    std::from_chars(s, end, exponent);
  }
  // "0.00125" has point 1 and three leading zeros, giving scale -2; "1.5e+10" gives 1 - 0 + 10 =
  // 11.
  x.scale = point - leading_zeros + exponent;
  x.Trim();
}

void FromInteger(std::uint64_t magnitude, bool negative, Digits& x) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  x.n = static_cast<int>(r.ptr - buf);
  std::copy(buf, r.ptr, x.d);
  // Must be set before Trim lowers n: 1200 becomes digits 12 with scale 4.
  x.scale = x.n;
  x.negative = negative;
  x.Trim();
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void RoundHalfUp(Digits& x, int keep) {
  if (keep >= x.n) return;
  // The cut lies above the first digit's place, so even a leading 9 is less than half a unit and
  // the result is zero.
  if (keep < 0) {
    x.n = 0;
    x.scale = 0;
    return;
  }
  // Only the first dropped digit decides. With keep 0 the value can still round up to one unit:
  // 0.6 becomes digit 1 with scale 1.
  const bool up = x.d[keep] >= '5';
  x.n = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.d[i] == '9') --i;
    // Every kept digit was 9, so the carry makes a new leading 1: 9.96 cut to two digits becomes
    // digit 1 with scale 2, which is 10.
    if (i < 0) {
      x.d[0] = '1';
      x.n = 1;
      ++x.scale;
    } else {
      ++x.d[i];
      x.n = i + 1;
    }
  }
  x.Trim();
}

void AppendSign(std::string& out, const Digits& x) {
  if (x.negative) out.push_back('-');
}

// Expects x to be rounded already, since digits past `decimals` are simply cut off.
void AppendFixed(std::string& out, const Digits& x, int decimals, bool grouping) {
  AppendSign(out, x);
  const int int_digits = std::max(x.scale, 0);
  if (int_digits == 0) out.push_back('0');
  for (int k = 0; k < int_digits; ++k) {
    // A comma goes in when the digits still to come form whole groups: for 1234567, before k = 1
    // and k = 4.
    if (grouping && k > 0 && (int_digits - k) % 3 == 0) out.push_back(',');
    out.push_back(x.At(k));
  }
  if (decimals > 0) {
    out.push_back('.');
    // For 0.05 scale is -1, so two decimals read At(-1) = '0' and then At(0) = '5'.
    for (int k = x.scale; k < x.scale + decimals; ++k) out.push_back(x.At(k));
  }
}

void AppendExponent(std::string& out, int exponent, char e, int min_digits) {
  out.push_back(e);
  out.push_back(exponent < 0 ? '-' : '+');
  AppendDecimal(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), min_digits);
}

void AppendScientific(std::string& out, const Digits& x, int decimals, char e) {
  AppendSign(out, x);
  out.push_back(x.At(0));
  if (decimals > 0) {
    out.push_back('.');
    for (int k = 1; k <= decimals; ++k) out.push_back(x.At(k));
  }
  // The first digit moves in front of the point, so the exponent is one less than scale. Zero has
  // scale 0 and would otherwise show an exponent of -1.
  AppendExponent(out, x.IsZero() ? 0 : x.scale - 1, e, 3);
}

// "G": plain digits while the exponent lies in [-5, max_digits), else d.dddE+xx.
void AppendGeneral(std::string& out, const Digits& x, int max_digits, char e) {
  AppendSign(out, x);
  if (x.IsZero()) {
    out.push_back('0');
    return;
  }
  // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes 1E-05.
  if (x.scale > max_digits || x.scale < -3) {
    out.push_back(x.d[0]);
    if (x.n > 1) {
      out.push_back('.');
      out.append(x.d + 1, x.n - 1);
    }
    AppendExponent(out, x.scale - 1, e, 2);
    return;
  }
  if (x.scale <= 0) out.push_back('0');
  for (int k = 0; k < x.scale; ++k) out.push_back(x.At(k));
  // Digits remain after the point only when n exceeds scale: 12.5 has n 3 and scale 2, while 1500
  // has n 2 and scale 4.
  if (x.n > x.scale) {
    out.push_back('.');
    for (int k = x.scale; k < x.n; ++k) out.push_back(x.At(k));
  }
}

struct Standard {
  char letter = 0;  // 0: no specifier at all
  int precision = -1;
};

// A standard specifier is one letter and optional digits; anything else is a custom pattern.
bool ParseStandard(std::string_view format, Standard& s) {
  // An empty format counts as standard, with letter 0 and precision -1, and the callers' switches
  // handle it as case 0.
  if (format.empty()) return true;
  if (!std::isalpha(static_cast<unsigned char>(format[0]))) return false;
  for (std::size_t i = 1; i < format.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(format[i]))) return false;
  s.letter = format[0];
  if (format.size() > 1) {
    const auto r = std::from_chars(format.data() + 1, format.data() + format.size(), s.precision);
    // A number too large for int sets r.ec and leaves precision unchanged, so both conditions are
    // needed.
    if (r.ec != std::errc{} || s.precision > kMaxPrecision)
      throw FormatError("format '" + std::string(format) + "' asks for more than 99 digits");
  }
  return true;
}

[[noreturn]] void ThrowUnsupported(std::string_view format, const char* type) {
  throw FormatError("format '" + std::string(format) + "' does not apply to " + type);
}

// ---- custom patterns -------------------------------------------------------

// Skips one literal element (quoted text or an escaped character) starting at
// format[i]; returns false when format[i] starts none.
bool SkipLiteral(std::string_view format, std::size_t& i, std::string* out) {
  const char c = format[i];
  if (c == '\'' || c == '"') {
    std::size_t j = i + 1;
    while (j < format.size() && format[j] != c) {
      // A backslash also works inside quotes, so an escaped quote does not close the text.
      if (format[j] == '\\' && j + 1 < format.size()) ++j;
      // With a null `out` the element is only skipped. Splitting, scanning and emitting all use
      // this function and so agree on what is literal.
      if (out) out->push_back(format[j]);
      ++j;
    }
    if (j >= format.size()) throw FormatError("numeric pattern '" + std::string(format) + "' has an unclosed quote");
    i = j + 1;
    return true;
  }
  if (c == '\\') {
    if (i + 1 >= format.size()) throw FormatError("numeric pattern '" + std::string(format) + "' ends with '\\'");
    if (out) out->push_back(format[i + 1]);
    i += 2;
    return true;
  }
  return false;
}

struct Sections {
  std::string_view part[3];
  int count = 0;
};

Sections SplitSections(std::string_view format) {
  Sections s;
  std::size_t start = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (SkipLiteral(format, i, nullptr)) continue;
    // The limit on count leaves room for the last section, which is stored after the loop, in the
    // array of three.
    if (format[i] == ';' && s.count < 2) {
      s.part[s.count++] = format.substr(start, i - start);
      start = i + 1;
    }
    ++i;
  }
  s.part[s.count++] = format.substr(start);
  return s;
}

struct Layout {
  int int_places = 0;
  // Integer digits to print at least, padded with zeros. Places from the first '0' onward count,
  // so "#,##0" needs 1 and "#0#" needs 2.
  int min_int = 0;
  int frac_places = 0;
  // Decimals to print at least, up to the last '0': "0.0#" needs 1 and "0.#0" needs 2.
  int min_frac = 0;
  bool grouping = false;
  // Each unit divides the value by 1000.
  int thousands_scaling = 0;
  int percents = 0;
};

Layout ScanSection(std::string_view section) {
  Layout l;
  bool in_fraction = false;
  int first_zero = -1;
  // What a comma means depends on what follows it: another integer place makes it grouping, while
  // the point or the end of the section makes it scaling. "#,##0" groups, "0,," divides by a
  // million.
  int pending_commas = 0;
  for (std::size_t i = 0; i < section.size();) {
    if (SkipLiteral(section, i, nullptr)) continue;
    const char c = section[i++];
    if (c == '0' || c == '#') {
      if (in_fraction) {
        ++l.frac_places;
        if (c == '0') l.min_frac = l.frac_places;
      } else {
        if (pending_commas > 0) l.grouping = true;
        pending_commas = 0;
        if (c == '0' && first_zero < 0) first_zero = l.int_places;
        ++l.int_places;
      }
    } else if (c == '.' && !in_fraction) {
      in_fraction = true;
      l.thousands_scaling += pending_commas;
      pending_commas = 0;
    } else if (c == ',' && !in_fraction && l.int_places > 0) {
      ++pending_commas;
    } else if (c == '%') {
      ++l.percents;
    } else if ((c == 'E' || c == 'e') && i < section.size() &&
               (section[i] == '0' || section[i] == '+' || section[i] == '-')) {
      throw FormatError("numeric pattern '" + std::string(section) + "': exponent notation is not supported");
    }
  }
  l.thousands_scaling += pending_commas;
  if (first_zero >= 0) l.min_int = l.int_places - first_zero;
  return l;
}

void EmitSection(std::string& out, const Digits& x, std::string_view section, const Layout& l, bool signed_section) {
  if (signed_section) AppendSign(out, x);
  const int int_len = std::max(x.scale, 0);
  const int total_int = std::max(int_len, l.min_int);
  // Shows the digits the value has, but no fewer than min_frac and no more than the pattern's
  // places. 1.5 in "0.0##" gets one decimal.
  const int frac_len = std::clamp(std::max(l.min_frac, x.n - x.scale), 0, l.frac_places);
  // Integer digit i of the padded integer text.
  auto int_digit = [&](int i) { return i < total_int - int_len ? '0' : x.At(i - (total_int - int_len)); };
  auto emit_int = [&](int i) {
    out.push_back(int_digit(i));
    const int from_right = total_int - 1 - i;
    if (l.grouping && from_right > 0 && from_right % 3 == 0) out.push_back(',');
  };
  bool int_emitted = false;
  auto emit_all_int_if_placeless = [&] {
    // A pattern such as ".00" has no integer place, so the integer digits are written just before
    // the point: 12.5 gives 12.50.
    if (l.int_places == 0 && !int_emitted) {
      for (int i = 0; i < total_int; ++i) emit_int(i);
      int_emitted = true;
    }
  };
  bool in_fraction = false;
  int int_seen = 0;
  int frac_seen = 0;
  for (std::size_t i = 0; i < section.size();) {
    if (SkipLiteral(section, i, &out)) continue;
    const char c = section[i++];
    if ((c == '0' || c == '#') && !in_fraction) {
      // The first place also writes the digits the pattern has no room for: 1234567 in "#,##0" has
      // 7 digits for 4 places, so three come out here.
      if (int_seen == 0)
        for (int k = 0; k < total_int - l.int_places; ++k) emit_int(k);
      const int index = total_int - l.int_places + int_seen;
      // A negative index is a '#' place with no digit: 5 in "#,##0" gives -3, -2, -1 and then 0,
      // and only the last prints.
      if (index >= 0) emit_int(index);
      ++int_seen;
    } else if (c == '0' || c == '#') {
      emit_all_int_if_placeless();
      if (frac_seen < frac_len) out.push_back(x.At(x.scale + frac_seen));
      ++frac_seen;
    } else if (c == '.') {
      if (!in_fraction) {
        emit_all_int_if_placeless();
        if (frac_len > 0) out.push_back('.');
      }
      in_fraction = true;
    } else if (c != ',') {
      out.push_back(c);
    }
  }
}

void AppendCustom(std::string& out, Digits x, std::string_view format) {
  const Sections sections = SplitSections(format);
  int pick = x.IsZero() && sections.count == 3 ? 2 : (x.negative && sections.count >= 2 ? 1 : 0);
  for (;;) {
    std::string_view section = sections.part[pick];
    // An empty second or third section borrows the first one, and then the sign is written as for
    // the first.
    const bool fallback = section.empty() && pick != 0;
    if (fallback) section = sections.part[0];
    const Layout layout = ScanSection(section);
    Digits scaled = x;
    if (!scaled.IsZero()) scaled.scale += 2 * layout.percents - 3 * layout.thousands_scaling;
    // Scaling comes before rounding, as it moves the point: 1234567 in "0,,.0" becomes 1.234567
    // and keeps 1 + 1 digits, giving 1.2.
    RoundHalfUp(scaled, scaled.scale + layout.frac_places);
    // A nonzero value can round to zero and then takes the zero section: -0.001 in
    // "0.00;(0.00);zero" prints zero. The next pass starts again from x, because each section has
    // its own scaling, and pick 2 ends the loop.
    if (scaled.IsZero() && pick != 2 && sections.count == 3) {
      pick = 2;
      continue;
    }
    EmitSection(out, scaled, section, layout, pick == 0 || fallback);
    return;
  }
}

// ---- binary floating point --------------------------------------------------

template <class T>
void AppendBinaryFloat(std::string& out, T value, std::string_view format, int general_digits, int custom_digits,
                       const char* type) {
  // Not-a-number and infinity have no digits for ParseChars to read, so they are written here,
  // whatever the format.
  if (std::isnan(value)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-Infinity" : "Infinity");
    return;
  }
  char buf[kMaxChars];
  Digits x;
  // A negative precision asks std::to_chars for the shortest digits that read back as the same
  // value; otherwise it rounds the exact binary value.
  auto read = [&](std::chars_format how, int precision) {
    const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, value, how)
                                 : std::to_chars(buf, buf + sizeof buf, value, how, precision);
    ParseChars(buf, r.ptr, x);
  };
  Standard s;
  if (!ParseStandard(format, s)) {
    // Limiting the digits first hides the binary tail. The double 2.675 lies slightly below that,
    // yet reads as 2675 here and gives 2.68 in "0.00", while "F2" rounds the exact value to 2.67.
    read(std::chars_format::scientific, custom_digits - 1);
    AppendCustom(out, x, format);
    return;
  }
  const char e = std::islower(static_cast<unsigned char>(s.letter)) ? 'e' : 'E';
  switch (std::toupper(static_cast<unsigned char>(s.letter))) {
    case 0:
    case 'R':
      read(std::chars_format::scientific, -1);
      AppendGeneral(out, x, std::max(x.n, general_digits), e);
      return;
    case 'G':
      if (s.precision <= 0) {
        read(std::chars_format::scientific, -1);
        AppendGeneral(out, x, std::max(x.n, general_digits), e);
      } else {
        read(std::chars_format::scientific, s.precision - 1);
        AppendGeneral(out, x, s.precision, e);
      }
      return;
    case 'F':
    case 'N': {
      const int decimals = s.precision < 0 ? 2 : s.precision;
      read(std::chars_format::fixed, decimals);
      AppendFixed(out, x, decimals, std::toupper(static_cast<unsigned char>(s.letter)) == 'N');
      return;
    }
    case 'P': {
      const int decimals = s.precision < 0 ? 2 : s.precision;
      // Two more decimals are read because the point then moves two places, so rounding happens
      // once: 0.1256 with "P1" reads 0.126 and prints 12.6 %.
      read(std::chars_format::fixed, decimals + 2);
      if (!x.IsZero()) x.scale += 2;
      AppendFixed(out, x, decimals, true);
      out.append(" %");
      return;
    }
    case 'E': {
      const int decimals = s.precision < 0 ? 6 : s.precision;
      read(std::chars_format::scientific, decimals);
      AppendScientific(out, x, decimals, e);
      return;
    }
    default:
      ThrowUnsupported(format, type);
  }
}

}  // namespace

void AppendDecimal(std::string& out, std::uint64_t value, int min_digits) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  // A min_digits at or below the digit count adds nothing, so the -1 of a missing precision is
  // fine here.
  for (auto n = r.ptr - buf; n < min_digits; ++n) out.push_back('0');
  out.append(buf, r.ptr);
}

void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, int byte_width, std::string_view format) {
  Digits x;
  FromInteger(magnitude, negative, x);
  Standard s;
  if (!ParseStandard(format, s)) {
    AppendCustom(out, x, format);
    return;
  }
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(s.letter)));
  const char e = upper == s.letter ? 'E' : 'e';
  switch (upper) {
    case 0:
    case 'D':
      if (negative) out.push_back('-');
      AppendDecimal(out, magnitude, s.precision);
      return;
    case 'G':
      if (s.precision <= 0) {
        AppendInteger(out, magnitude, negative, byte_width, "D");
      } else {
        // 12345 with "G2" becomes digits 12 with scale 5, which exceeds 2, so it prints 1.2E+04.
        RoundHalfUp(x, s.precision);
        AppendGeneral(out, x, s.precision, e);
      }
      return;
    case 'X': {
      // Unsigned subtraction wraps to the 64-bit two's complement, and the mask cuts it to the
      // type's width: -1 with byte_width 2 gives FFFF. Eight bytes skip the mask, since shifting
      // by 64 is undefined.
      std::uint64_t bits = negative ? 0 - magnitude : magnitude;
      if (byte_width < 8) bits &= (std::uint64_t{1} << (8 * byte_width)) - 1;
      char buf[17];
      const auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
      if (upper == s.letter)
        for (char* p = buf; p < r.ptr; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
      for (auto n = r.ptr - buf; n < s.precision; ++n) out.push_back('0');
      out.append(buf, r.ptr);
      return;
    }
    case 'F':
    case 'N':
      AppendFixed(out, x, s.precision < 0 ? 2 : s.precision, upper == 'N');
      return;
    case 'P':
      // Zero must keep scale 0, or two integer zeros would be printed.
      if (!x.IsZero()) x.scale += 2;
      AppendFixed(out, x, s.precision < 0 ? 2 : s.precision, true);
      out.append(" %");
      return;
    case 'E': {
      const int decimals = s.precision < 0 ? 6 : s.precision;
      // One digit stands before the point, hence decimals + 1.
      RoundHalfUp(x, decimals + 1);
      AppendScientific(out, x, decimals, e);
      return;
    }
    default:
      ThrowUnsupported(format, "integers");
  }
}

void AppendDouble(std::string& out, double value, std::string_view format) {
  AppendBinaryFloat(out, value, format, 17, 15, "double values");
}

void AppendFloat(std::string& out, float value, std::string_view format) {
  AppendBinaryFloat(out, value, format, 9, 7, "float values");
}

}  // namespace engine
