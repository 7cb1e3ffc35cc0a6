/*
 * Checks that UTF-8 repair puts U+FFFD in place of ill-formed bytes and leaves well-formed text
 * alone, and that conversion to UTF-16 and back is lossless except for lone surrogates.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/utf.h"

namespace {

TEST(CodecUtf, IllFormedBytesBecomeOneReplacementPerMaximalSubpart) {
  // E4 B8 is a valid start of a sequence, so the two bytes share one mark. A0 may not follow ED,
  // so those three bytes give three marks.
  const std::pair<std::string, std::string> cases[] = {
      {"plain ascii", "plain ascii"},
      {"中文🇨🇳", "中文🇨🇳"},
      {"a\xff" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong lead bytes are never valid
      {"\xE4\xB8", "\xEF\xBF\xBD"},                                // truncated three-byte sequence
      {"\xE4\xB8" "x", "\xEF\xBF\xBDx"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},    // encoded surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xF0\x9F\x87", "\xEF\xBF\xBD"},
      {"\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::Utf8Sanitize(in), out) << in;
}

TEST(CodecUtf, Utf16RoundTripAndLength) {
  const std::string text = "ab中🐟";
  const std::u16string wide = engine::Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"ab中🐟");
  // Three characters take one unit each and the fish takes a surrogate pair: 3 + 2 = 5.
  EXPECT_EQ(engine::Utf16Length(text), 5u);
  EXPECT_EQ(engine::Utf16ToUtf8(wide), text);
  EXPECT_EQ(engine::Utf16Length(""), 0u);
  // Lone surrogates cannot be written as UTF-8.
  EXPECT_EQ(engine::Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(engine::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
