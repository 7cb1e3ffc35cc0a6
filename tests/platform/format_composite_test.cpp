/*
 * Checks composite formatting: numbered placeholders with an optional width and specifier are
 * filled from the arguments, and doubled braces stand for single ones. Malformed formats and
 * specifiers that do not suit the argument throw FormatError, while the Try forms report the same
 * failures through their result and leave the output as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/format.h"

namespace {

using engine::Format;
using engine::FormatError;

TEST(FormatComposite, PlaceholdersBracesAndAlignment) {
  EXPECT_EQ(Format("plain text"), "plain text");
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
  EXPECT_EQ(Format("a}}b{{"), "a}b{");
  EXPECT_EQ(Format("{1}{0}{1}", "x", "y"), "yxy");
  // A positive width pads on the left, a negative one on the right. Longer text is never cut.
  EXPECT_EQ(Format("[{0,5}|{0,-5}]", "ab"), "[   ab|ab   ]");
  EXPECT_EQ(Format("[{0,8:F2}]", 3.14159), "[    3.14]");
  EXPECT_EQ(Format("[{0 , -4}]", 'x'), "[x   ]");
  EXPECT_EQ(Format("[{0,2}]", "longer"), "[longer]");
  // Alignment counts characters, not bytes.
  EXPECT_EQ(Format("[{0,4}]", "中文"), "[  中文]");
}

TEST(FormatComposite, ValueKinds) {
  const std::string owned = "owned";
  const char* null_text = nullptr;
  EXPECT_EQ(Format("{0} {1}", true, false), "True False");
  // A null C string formats as empty text.
  EXPECT_EQ(Format("{0}|{1}|{2}|{3}", owned, std::string_view("view"), "literal", null_text), "owned|view|literal|");
  // Strings, characters and booleans take no specifier; it is ignored as it is for them elsewhere.
  EXPECT_EQ(Format("{0:F2}{1:X}{2:0.0}", "abc", 'q', true), "abcqTrue");
  EXPECT_EQ(Format("{0}", 1.5L), "1.5");
}

TEST(FormatComposite, LogLineLayout) {
  const engine::DateTime when{2024, 3, 9, 13, 4, 5, 67, 480};
  EXPECT_EQ(Format("[{0}] {1:HH:mm:ss.fff}(frame:{2},mem:{3:0.##}MB){4}", "Log", when, 120, 12.3456, "hello"),
            "[Log] 13:04:05.067(frame:120,mem:12.35MB)hello");
  // The ff part cuts digits off and does not round: 67 ms gives 06, not 07.
  EXPECT_EQ(Format("[{0:yyyy-MM-dd HH:mm:ss.ff}] {1}", when, "line"), "[2024-03-09 13:04:05.06] line");
}

struct BadCase {
  const char* format;
  const char* reason;  // a part of the message that says why
};

TEST(FormatComposite, MalformedFormatsFailClearly) {
  // Every format is tried with a single argument, so index 1 is already out of range.
  const BadCase cases[] = {
      {"{", "argument index"},
      {"}", "'}' must be doubled"},
      {"x{0", "not closed"},
      {"{a}", "argument index"},
      {"{-1}", "argument index"},
      {"{1}", "has no argument (1 given)"},
      {"{0,}", "alignment must be a number"},
      {"{0,x}", "alignment must be a number"},
      {"{0,100001}", "alignment is too large"},
      {"{99999999999999999999}", "index is too large"},
      {"{0:{}", "'{' inside"},
      {"{0 x}", "not closed"},
  };
  for (const auto& c : cases) {
    try {
      (void)Format(c.format, 1);
      // Reached only when Format did not throw; ADD_FAILURE records that and lets the loop go on.
      ADD_FAILURE() << "no failure for " << c.format;
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.format << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.format), std::string::npos) << "message names the format";
    }
  }
}

// A specifier can be valid for one kind of value and refused for another: X suits integers but not
// 1.5, and R is refused for the integer 7.
TEST(FormatComposite, SpecifiersTheArgumentCannotTake) {
  const engine::DateTime when{};
  EXPECT_THROW((void)Format("{0:X}", 1.5), FormatError);
  EXPECT_THROW((void)Format("{0:D}", 1.5f), FormatError);
  EXPECT_THROW((void)Format("{0:R}", 7), FormatError);
  EXPECT_THROW((void)Format("{0:Z}", 7), FormatError);
  EXPECT_THROW((void)Format("{0:F100}", 7), FormatError);
  EXPECT_THROW((void)Format("{0:0.0E+0}", 7.0), FormatError);
  EXPECT_THROW((void)Format("{0:0'x}", 7), FormatError);
  EXPECT_THROW((void)Format("{0:Q}", when), FormatError);
  EXPECT_THROW((void)Format("{0:ffffffff}", when), FormatError);
  EXPECT_THROW((void)Format("{0:yyyy'}", when), FormatError);
}

TEST(FormatComposite, TryFormsNeverThrow) {
  EXPECT_EQ(engine::TryFormat("{0}-{1}", 1, 2), "1-2");
  EXPECT_EQ(engine::TryFormat("{2}", 1), std::nullopt);
  std::string out = "kept ";
  // The text before {1:X} can be formatted before 2.5 is refused, so any partial output has to be
  // taken back.
  EXPECT_FALSE(engine::TryFormatTo(out, "{0} and {1:X}", 1, 2.5));
  EXPECT_EQ(out, "kept ");
  EXPECT_TRUE(engine::TryFormatTo(out, "{0:x}", 255));
  EXPECT_EQ(out, "kept ff");
}

}  // namespace
