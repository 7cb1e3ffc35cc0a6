/*
 * Pins the text that engine::Format produces for integers, doubles and floats, with standard
 * specifiers, custom patterns or none. Two tables of value, specifier and expected text go through
 * Placeholder, which turns a specifier into a format item for argument zero. The other tests call
 * Format directly, where the exact argument type or an extreme value matters. Table rows are
 * checked with EXPECT, so a failing row prints its value and specifier and the loop carries on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/text/format.h"

namespace {

using engine::Format;

// An empty specifier gives "{0:}", so the rows with "" test a colon with nothing after it, not the
// bare "{0}" of the later tests.
std::string Placeholder(const char* specifier) { return std::string("{0:") + specifier + "}"; }

struct IntCase {
  // Rows are passed as long long, so results that depend on the argument's width are tested apart,
  // with sized types.
  long long value;
  const char* specifier;
  const char* expected;
};

TEST(FormatNumber, IntegerSpecifiers) {
  // A comma after the last digit place divides by a thousand: "#,##0,K" turns 1234567 into
  // 1234.567, rounds it to 1,235 and appends K. Sections split by semicolons serve positive,
  // negative and zero values. An empty negative section falls back to the first one with a minus
  // sign, so "0;;zero" gives -7.
  const IntCase cases[] = {
      {42, "", "42"},
      {-42, "", "-42"},
      {42, "D5", "00042"},
      {-42, "d5", "-00042"},
      {255, "x2", "ff"},
      {10, "x2", "0a"},
      {255, "X4", "00FF"},
      {1234567, "N0", "1,234,567"},
      {1234, "N", "1,234.00"},
      {-1234, "F", "-1234.00"},
      {1234, "F1", "1234.0"},
      {12, "P", "1,200.00 %"},
      {0, "P0", "0 %"},
      {123456, "E2", "1.23E+005"},
      {125, "e1", "1.3e+002"},
      {1234, "G2", "1.2E+03"},
      {1234, "G", "1234"},
      {5, "00", "05"},
      {1234567, "#,##0", "1,234,567"},
      {1234567, "#,##0,K", "1,235K"},
      {5551234567, "(###) ###-####", "(555) 123-4567"},
      {0, "#", ""},
      {0, "0", "0"},
      {7, "0;(0);zero", "7"},
      {-7, "0;(0);zero", "(7)"},
      {0, "0;(0);zero", "zero"},
      {-7, "0;;zero", "-7"},
      {42, "'#'0", "#42"},
      {42, "\\#0", "#42"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(Placeholder(c.specifier), c.value), c.expected) << c.value << " '" << c.specifier << "'";
}

TEST(FormatNumber, IntegerWidthsAndLimits) {
  // Hexadecimal shows two's complement at the argument's own width: -1 has eight digits as int32_t
  // and two as int8_t. Widening to 64 bits first would give sixteen.
  EXPECT_EQ(Format("{0:X}", std::int32_t{-1}), "FFFFFFFF");
  EXPECT_EQ(Format("{0:x}", std::int8_t{-1}), "ff");
  EXPECT_EQ(Format("{0:x4}", std::int16_t{-2}), "fffe");
  // The minimum has no positive counterpart in 64 bits, so its digits cannot be had by negating it
  // as a signed value.
  EXPECT_EQ(Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(Format("{0:X}", std::numeric_limits<std::uint64_t>::max()), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(Format("{0:N0}", std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  // Bytes are numbers; a plain char is a character.
  EXPECT_EQ(Format("{0}{1}", std::uint8_t{200}, 'c'), "200c");
}

struct DoubleCase {
  double value;
  const char* specifier;
  const char* expected;
};

TEST(FormatNumber, DoubleSpecifiers) {
  // The double nearest 1.005 lies just below it, so F2 gives 1.00. By contrast 0.125 is an exact
  // tie, and "0.##" takes it up to 0.13. The section is chosen after rounding: 0.004 becomes 0.00
  // under two decimals and so prints "nothing".
  const DoubleCase cases[] = {
      // Shortest text that reads back to the same value.
      {0.1, "", "0.1"},
      {1.0 / 3, "", "0.3333333333333333"},
      {-60, "", "-60"},
      {1e16, "", "10000000000000000"},
      {1e17, "", "1E+17"},
      {0.0001, "", "0.0001"},
      {0.00001, "", "1E-05"},
      {-0.0, "", "-0"},
      {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), "R", "5E-324"},
      {0.1, "R", "0.1"},
      // Standard specifiers round the exact binary value.
      {123.456, "F2", "123.46"},
      {1.005, "F2", "1.00"},
      {1536.0 / 1024, "F2", "1.50"},
      {3.14159265, "F7", "3.1415927"},
      {2, "f3", "2.000"},
      {-1.5, "F1", "-1.5"},
      {-0.001, "F2", "-0.00"},
      {1234567.891, "N2", "1,234,567.89"},
      {999.999, "N2", "1,000.00"},
      {0.1234, "P1", "12.3 %"},
      {12345.678, "E3", "1.235E+004"},
      {0.000123, "e2", "1.23e-004"},
      {0, "E", "0.000000E+000"},
      {1234.5678, "G5", "1234.6"},
      {0.00001234, "G3", "1.23E-05"},
      {123456, "G3", "1.23E+05"},
      // Custom patterns round 15 significant digits half away from zero.
      {3.14159, "0.##", "3.14"},
      {2.0, "0.##", "2"},
      {0.125, "0.##", "0.13"},
      {2.345, "0.##", "2.35"},
      {12.3456, "0.##", "12.35"},
      {1, "0.00", "1.00"},
      {0.5, "#.##", ".5"},
      {12.5, ".#", "12.5"},
      {3.14159, "00.0", "03.1"},
      {0.256, "0%", "26%"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {-2.5, "0.0;minus 0.0", "minus 2.5"},
      {0.004, "0.00;-0.00;nothing", "nothing"},
      {99.996, "0.00", "100.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(Placeholder(c.specifier), c.value), c.expected) << c.value << " '" << c.specifier << "'";
}

TEST(FormatNumber, SpecialValuesIgnoreTheSpecifier) {
  EXPECT_EQ(Format("{0}", std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(Format("{0:F2}", std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(Format("{0:0.##}", -std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(FormatNumber, FloatsUseTheirOwnShortestText) {
  // Widened to double, 0.1f would need many more digits to read back, so the shortest text has to
  // be found at float precision.
  EXPECT_EQ(Format("{0}", 0.1f), "0.1");
  EXPECT_EQ(Format("{0}", 1.0f / 3), "0.33333334");
  EXPECT_EQ(Format("{0}", 16777216.0f), "16777216");
  // Floats change to an exponent sooner than doubles: 1e10f already does, while the double table
  // still prints 1e16 in full.
  EXPECT_EQ(Format("{0}", 1e10f), "1E+10");
  EXPECT_EQ(Format("{0:F2}", 3.14159f), "3.14");
  EXPECT_EQ(Format("{0:0.###}", 0.1f), "0.1");
}

TEST(FormatNumber, WidestFixedTextFits) {
  const std::string text = Format("{0:F99}", -std::numeric_limits<double>::max());
  // Minus sign, 309 integer digits, the point and 99 decimals make 410 characters.
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 99u);
  EXPECT_EQ(text.substr(0, 18), "-17976931348623157");
  // Percent multiplies by 100, so 309 integer digits become 311, with 103 group commas between
  // them. The point, 99 decimals, and a space with the percent sign bring the total to 516.
  EXPECT_EQ(Format("{0:P99}", std::numeric_limits<double>::max()).size(), 311u + 103u + 1u + 99u + 2u);
}

}  // namespace
