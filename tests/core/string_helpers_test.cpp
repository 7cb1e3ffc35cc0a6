/*
 * Pins down the text helpers: number, boolean and enum parsing, escapes, rich text, size and JSON
 * formatting, and the shared string buffers. The helpers fail in two ways, and the tests keep them
 * apart: some log a message and return a default, others throw. The fixture sends Log output to
 * the engine console, where the capture can search it. The last test calls the same helpers from
 * Lua, where nil arguments and errors need their own checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/log/engine_log_appender.h"
#include "core/log/log.h"
#include "core/util/qstring.h"
#include "core/util/string_buff.h"
#include "core/util/string_utils.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_env.h"
#include "support/console_capture.h"

using Nox::StringUtils;

namespace {

// Log's messages reach the engine console through its engine sink.
class StringHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearAppenders();
    Log::AddAppender(std::make_shared<EngineLogAppender>());
  }
  void TearDown() override { Log::ClearAppenders(); }
  testing_support::ConsoleCapture console;
};

enum class Mode { Idle = 0, Run = 1, Fast = 2 };
// Initialising this constant registers the names before any test runs, so GetEnum can look them
// up.
const bool modeDescribed = [] {
  engine::DescribeEnum<Mode>("Test.Mode", true).Value("Idle", Mode::Idle).Value("Run", Mode::Run).Value("Fast", Mode::Fast);
  return true;
}();

TEST_F(StringHelpersTest, IntegerConversions) {
  EXPECT_EQ(StringUtils::ToInt32(""), 0);
  EXPECT_EQ(StringUtils::ToInt32(" -42 "), -42);
  // The capture accumulates, so this has to be checked before the first bad input. It shows that
  // empty text and surrounding spaces are accepted silently.
  EXPECT_FALSE(console.Contains("string is not Int"));
  EXPECT_EQ(StringUtils::ToInt32("12a"), 0);
  EXPECT_TRUE(console.Contains("string is not Int"));
  // One more than the largest int32.
  EXPECT_EQ(StringUtils::ToInt32("2147483648"), 0);  // out of range does not parse

  EXPECT_EQ(StringUtils::ToUint32("4294967295"), 4294967295u);
  EXPECT_EQ(StringUtils::ToUint32("-1"), 0u);
  EXPECT_TRUE(console.Contains("string is not Uint "));

  // With a base, the digits are read as a 32-bit pattern, so ffffffff becomes -1. This form throws
  // on bad text instead of logging: 100000000 in base 16 needs 33 bits, and base 7 is not
  // supported.
  const struct {
    const char* text;
    int base;
    int32_t value;
  } based[] = {{"ff", 16, 255}, {"0xFF", 16, 255}, {"ffffffff", 16, -1}, {"777", 8, 511}, {"101", 2, 5}, {"-12", 10, -12}};
  for (const auto& c : based) EXPECT_EQ(StringUtils::ToInt32(c.text, c.base), c.value) << c.text;
  EXPECT_EQ(StringUtils::ToInt32("", 16), 0);
  EXPECT_THROW(StringUtils::ToInt32("fg", 16), std::invalid_argument);
  EXPECT_THROW(StringUtils::ToInt32("12", 7), std::invalid_argument);
  EXPECT_THROW(StringUtils::ToInt32("100000000", 16), std::invalid_argument);

  // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would change
  // the last digit.
  EXPECT_EQ(StringUtils::ToInt64("9007199254740993"), 9007199254740993LL);
  EXPECT_EQ(StringUtils::ToInt64(""), 0);
  EXPECT_THROW(StringUtils::ToInt64("1.5"), std::invalid_argument);
}

TEST_F(StringHelpersTest, FloatAndBooleanConversions) {
  EXPECT_EQ(StringUtils::ToDouble(""), 0.0);
  EXPECT_EQ(StringUtils::ToFloat("0.1"), 0.1f);
  // The default culture: '.' decimal point, ',' group separators in the
  // whole part, sign and exponent; words are not numbers.
  const struct {
    const char* text;
    double value;
  } numbers[] = {{" 2.5e3 ", 2500.0}, {"1,000", 1000.0}, {"-1,234,567.25", -1234567.25}, {"+.5", 0.5},
                 {"7.", 7.0},         {"1E-2", 0.01},   {"12,34", 1234.0}};
  for (const auto& c : numbers) EXPECT_EQ(StringUtils::ToDouble(c.text), c.value) << c.text;
  // Near misses of the accepted form: a group separator with no digit before it or after the
  // decimal point, an exponent without digits or without a number, and 1e400, which overflows a
  // double and is refused rather than turned into infinity.
  for (const char* text : {"2,5x", "inf", "-inf", "Infinity", "NaN", "nan", ",5", "1.000,5", "0x10", "1e", "e5",
                           "--1", "+", ".", "1 000", "1e400"}) {
    EXPECT_THROW(StringUtils::ToDouble(text), std::invalid_argument) << text;
    EXPECT_THROW(StringUtils::ToFloat(text), std::invalid_argument) << text;
  }

  // The second argument is the answer for empty text only; unknown words such as "yes" give false
  // even when it is true. The word is matched after trimming and without regard to case, but "1"
  // must match exactly, so " 1" is false.
  const struct {
    const char* text;
    bool v, expected;
  } bools[] = {{"yes", true, false}, {"", true, true}, {" TRUE ", false, true}, {"1", false, true},
               {"0", true, false},   {"False", true, false}, {" 1", true, false}};
  for (const auto& c : bools) EXPECT_EQ(StringUtils::ToBool(c.text, c.v), c.expected) << "'" << c.text << "'";
}

TEST_F(StringHelpersTest, GetEnumParsesNamesNumbersAndFlags) {
  EXPECT_EQ(StringUtils::GetEnum("Run", Mode::Idle), Mode::Run);
  // Names joined by a comma are combined as bits: 1 | 2 = 3, a value that has no name of its own.
  EXPECT_EQ(StringUtils::GetEnum("Run, Fast", Mode::Idle), static_cast<Mode>(3));
  EXPECT_EQ(StringUtils::GetEnum("2", Mode::Idle), Mode::Fast);
  EXPECT_EQ(StringUtils::GetEnum("", Mode::Fast), Mode::Fast);
  // Names are case-sensitive. An unknown one is logged and the fallback returned, whereas empty
  // text returns the fallback directly.
  EXPECT_EQ(StringUtils::GetEnum("run", Mode::Fast), Mode::Fast);
  EXPECT_TRUE(console.Contains("Requested value 'run' was not found."));
}

TEST_F(StringHelpersTest, EscapesAndReplacements) {
  // The doubled backslash is C++ source spelling: the input holds a backslash followed by the
  // letter n, and Wrap turns those two characters into one line break.
  EXPECT_EQ(StringUtils::Wrap("a\\nb\\n"), "a\nb\n");
  EXPECT_EQ(StringUtils::WrapSlash("a\\b\\\\c"), "abc");
  EXPECT_EQ(StringUtils::WrapSpace("x\\u3000y"), "x\u3000y");
  EXPECT_EQ(StringUtils::Wrap(""), "");
  // Configuration text loses every backslash; no escape becomes a character.
  EXPECT_EQ(StringUtils::FormatStr("a\\nb\\u3000c"), "anbu3000c");
  // Pairs are applied in order, each to the result of the one before, so "a" becomes "b" and then
  // "c".
  EXPECT_EQ(StringUtils::StringReplace("a", {"a", "b"}, {"b", "c"}), "c");
  EXPECT_EQ(StringUtils::StringReplace("abc", {"", "b", "c"}, {"x", "B"}), "aBc");  // empty and unpaired skipped
}

TEST_F(StringHelpersTest, RichText) {
  using Style = StringUtils::RichTextStyle;
  EXPECT_EQ(StringUtils::SetRichTextSize("x", 20), "<size=20>x</size>");
  EXPECT_EQ(StringUtils::SetRichTextBold("x"), "<b>x</b>");
  EXPECT_EQ(StringUtils::SetRichTextItalic("x"), "<i>x</i>");
  // Hex colours come out in lower case, with an opaque alpha added when none is given.
  EXPECT_EQ(StringUtils::SetRichTextColor("x", "#FF0000"), "<color=\"#ff0000ff\">x</color>");
  // Channels are truncated, not rounded: 0.5 * 255 = 127.5 gives 127, which is 7f.
  EXPECT_EQ(StringUtils::SetRichTextColor("x", glm::vec4(0.0f, 0.0f, 1.0f, 0.5f)), "<color=\"#0000ff7f\">x</color>");
  EXPECT_THROW(StringUtils::SetRichTextColor("x", "red"), std::invalid_argument);
  EXPECT_EQ(StringUtils::SetRichText("x", {}), "x");
  EXPECT_EQ(StringUtils::SetRichText("x", {Style("size", "12")}), "<size=12>x</size>");
  // Several styles each wrap their own copy; unknown types are skipped.
  EXPECT_EQ(StringUtils::SetRichText("x", {Style("b", ""), Style("u", ""), Style("color", "00ff00")}),
            "<b>x</b><color=\"#00ff00ff\">x</color>");
}

TEST_F(StringHelpersTest, ChineseCharacters) {
  // The first check needs one matching character anywhere; the second needs every character to
  // match, so empty text passes it.
  EXPECT_TRUE(StringUtils::CheckStringChineseReg("abc中d"));
  EXPECT_FALSE(StringUtils::CheckStringChineseReg("abc，"));  // full-width punctuation is outside the range
  EXPECT_TRUE(StringUtils::IsOnlyContainsChinese("中文"));
  EXPECT_TRUE(StringUtils::IsOnlyContainsChinese(""));
  EXPECT_FALSE(StringUtils::IsOnlyContainsChinese("中a"));
  EXPECT_FALSE(StringUtils::IsOnlyContainsChinese("\U00020000"));  // beyond the basic plane
}

// A unit is left only when the value exceeds 1024, so 1024 stays in bytes and 1025 becomes KB. The
// value is first rounded to the given digits, with halves going to the even digit, and then
// printed with two decimals: 1.25 at one digit is 1.2, shown as 1.20B. GB is the largest unit, so
// 5e12 bytes print as 4656.61GB.
TEST_F(StringHelpersTest, FormatDateSize) {
  const struct {
    float bytes;
    int round;
    const char* text;
  } cases[] = {{512.0f, 0, "512.00B"},   {1024.0f, 2, "1024.00B"},       {1025.0f, 2, "1.00KB"},
               {1536.0f, 1, "1.50KB"},   {3221225472.0f, 2, "3.00GB"},    {1.25f, 1, "1.20B"},
               {1.35f * 1024 * 1024, 0, "1.00MB"}, {5e12f, 2, "4656.61GB"}};
  for (const auto& c : cases) EXPECT_EQ(StringUtils::FormatDateSize(c.bytes, c.round), c.text) << c.bytes;
  EXPECT_THROW(StringUtils::FormatDateSize(1.0f, 16), std::out_of_range);
  EXPECT_THROW(StringUtils::FormatDateSize(1.0f, -1), std::out_of_range);
}

TEST_F(StringHelpersTest, FormatJsonString) {
  EXPECT_EQ(StringUtils::FormatJsonString("{\"a\":[1,2]}"), "{\n\t\"a\":\n\t[\n\t\t1,\n\t\t2\n\t]\n}\n");
  // A comma after a closing bracket stands alone; white space other than
  // spaces is dropped; brackets inside strings count as structure.
  EXPECT_EQ(StringUtils::FormatJsonString("[{},\n\t\"x]\""), "[\n\t{\n\t}\n\t,\n\t\"x\n]\n\"");
  // The "]" does not match the open "{", so it is logged and left out, and the "}" after it still
  // closes the object. A closing bracket with nothing open throws instead.
  EXPECT_EQ(StringUtils::FormatJsonString("{\"a\":1]}"), "{\n\t\"a\":1\n}\n");
  EXPECT_TRUE(console.Contains("Count :1 last Char {"));
  EXPECT_THROW(StringUtils::FormatJsonString("]"), std::invalid_argument);
}

TEST_F(StringHelpersTest, QStringAndStringBuff) {
  const engine::FormatArg args[] = {7, "x", 1.5};
  EXPECT_EQ(QString::Format("{0}-{1}-{2:F2}", args), "7-x-1.50");
  EXPECT_EQ(QString::Concat("a", "b"), "ab");
  EXPECT_EQ(QString::Concat("a", "b", "c"), "abc");
  std::string& shared = QString::GetShareStringBuilder();
  shared += "left over";
  // The builder is handed out empty on each request, so text from an earlier use must not show up
  // here.
  EXPECT_TRUE(QString::GetShareStringBuilder().empty());

  // The buffer is a singleton shared with the Lua test, so it is cleared before and after use.
  auto buff = Nox::StringBuff::Instance();
  buff->Clear();
  buff->Add("ab");
  buff->Inert(1, "x");
  EXPECT_EQ(buff->ToString(), "axb");
  buff->Clear();
  buff->Add("中b");
  buff->Inert(1, "-");  // positions count characters, not bytes
  buff->AddNewLine("!");
  EXPECT_EQ(buff->ToString(), "中-b!\n");
  // The buffer holds five characters by now, so position 9 lies past its end.
  EXPECT_THROW(buff->Inert(9, "z"), std::out_of_range);
  buff->Clear();
}

TEST_F(StringHelpersTest, ScriptsReachTheHelpers) {
  BindUtilClasses();
  engine::lua::LuaEnv env;
  // Nil counts as empty text in the conversions, so ToInt32(nil) is 0, but Wrap passes nil
  // through. C++ exceptions arrive as Lua errors that pcall can catch, a colour is given as four
  // numbers, and true is formatted as "True". A failed assert makes DoString return false.
  ASSERT_TRUE(env.DoString(R"(
    local S = Nox.StringUtils
    assert(S.ToInt32(nil) == 0 and S.ToInt32("ff", 16) == 255)
    assert(S.ToBool(nil, true) == true and S.ToBool("yes", true) == false)
    assert(not pcall(S.ToInt64, "x"))
    assert(S.Wrap(nil) == nil and S.Wrap("a\\nb") == "a\nb")
    assert(S.StringReplace("a", {"a", "b"}, {"b", "c"}) == "c")
    assert(S.SetRichTextColor("x", 1, 0, 0, 1) == '<color="#ff0000ff">x</color>')
    local Style = Nox.StringUtils.RichTextStyle
    assert(S.SetRichText("x", {Style.New("b", ""), Style.New("i", "")}) == "<b>x</b><i>x</i>")
    assert(S.SetRichText("x", nil) == "x")
    assert(S.FormatDateSize(1536, 1) == "1.50KB")
    assert(QString.Format("{0}:{1}:{2}:{3}", {1, "a", true, 2.5}) == "1:a:True:2.5")
    assert(not pcall(QString.Format, "{1}", {1}))
    assert(QString.Concat("a", "b", "c") == "abc")
    local b = Nox.StringBuff.Instance
    b:Clear()
    b:Add("ab")
    b:Inert(1, "x")
    assert(b:ToString() == "axb")
    b:Clear()
  )"));
}

}  // namespace
