/*
 * Pins the XXTEA code to fixed vectors, first on bare words and then on byte strings with a text
 * key, so that data enciphered elsewhere stays readable. The remaining tests cover key shaping,
 * the size of the output, and the rule that Decrypt answers none, not garbage, when the key or the
 * data is wrong.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/base64.h"
#include "platform/codec/xxtea.h"
#include "support/sample_bytes.h"

namespace {

using engine::Bytes;
using engine::Xxtea;

TEST(CodecXxtea, RawWordVector) {
  std::array<std::uint32_t, 2> words{0, 0};
  const Xxtea::Key key{0, 0, 0, 0};
  // Both word calls work in place, so the second one must bring back the zeros the array started
  // with.
  Xxtea::EncipherWords(words, key);
  EXPECT_EQ(words[0], 0x053704ABu);
  EXPECT_EQ(words[1], 0x575D8C80u);
  Xxtea::DecipherWords(words, key);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 0u);
}

TEST(CodecXxtea, ByteFormVector) {
  const std::string plain = "Hello World! 你好，中国🇨🇳！";
  const Bytes cipher = Xxtea::Encrypt(engine::AsBytes(plain), "1234567890");
  EXPECT_EQ(engine::Base64::Encode(cipher), "D4t0rVXUDl3bnWdERhqJmFIanfn/6zAxAY9jD6n9MSMQNoD8TOS4rHHcGuE=");
  const auto back = Xxtea::Decrypt(cipher, "1234567890");
  ASSERT_TRUE(back);
  EXPECT_EQ(engine::AsText(*back), plain);
}

TEST(CodecXxtea, KeyIsCutOrPaddedTo16Bytes) {
  const Bytes plain = engine::ToBytes("payload");
  EXPECT_EQ(Xxtea::Encrypt(plain, "0123456789abcdefIGNORED"), Xxtea::Encrypt(plain, "0123456789abcdef"));
  // A short key is filled with zero bytes, so spelling out some of those zeros changes nothing.
  EXPECT_EQ(Xxtea::Encrypt(plain, "short"), Xxtea::Encrypt(plain, std::string("short\0\0\0", 8)));
  EXPECT_NE(Xxtea::Encrypt(plain, "short"), Xxtea::Encrypt(plain, "shore"));
}

TEST(CodecXxtea, RoundTripsEverySize) {
  for (const std::size_t size : testing_support::kRoundTripSizes) {
    const Bytes plain = testing_support::SampleBytes(size);
    const Bytes cipher = Xxtea::Encrypt(plain, "key text");
    // The plain bytes are rounded up to whole words and one more word is added: 5 bytes give 8 + 4
    // = 12. Empty input gives empty output, without the extra word.
    EXPECT_EQ(cipher.size(), size == 0 ? 0 : (size + 3) / 4 * 4 + 4) << size;
    const auto back = Xxtea::Decrypt(cipher, "key text");
    ASSERT_TRUE(back) << size;
    EXPECT_EQ(*back, plain) << size;
  }
}

TEST(CodecXxtea, WrongKeyOrDamageAnswersNone) {
  const Bytes plain = testing_support::SampleBytes(1000);
  Bytes cipher = Xxtea::Encrypt(plain, "right");
  EXPECT_FALSE(Xxtea::Decrypt(cipher, "wrong"));
  Bytes damaged = cipher;
  damaged[damaged.size() / 2] ^= 0x40;
  EXPECT_FALSE(Xxtea::Decrypt(damaged, "right"));
  // Cutting a whole word keeps the size a multiple of four, so a size check alone could not refuse
  // this input.
  Bytes truncated(cipher.begin(), cipher.end() - 4);
  EXPECT_FALSE(Xxtea::Decrypt(truncated, "right"));
}

struct OneWordCase {
  std::uint32_t word;
  bool decodes;
};

TEST(CodecXxtea, OneWordBodyIsLeftAsItIs) {
  // One word is never enciphered: zero reads as an empty text, anything else
  // (negative lengths included) as none.
  const OneWordCase cases[] = {{0, true}, {1, false}, {4, false}, {0xFFFFFFFFu, false}, {0xFFFFFFFDu, false},
                               {0x80000000u, false}};
  for (const auto& c : cases) {
    // Words are laid out lowest byte first.
    const Bytes body{static_cast<std::uint8_t>(c.word), static_cast<std::uint8_t>(c.word >> 8),
                     static_cast<std::uint8_t>(c.word >> 16), static_cast<std::uint8_t>(c.word >> 24)};
    const auto out = Xxtea::Decrypt(body, "any");
    EXPECT_EQ(out.has_value(), c.decodes) << c.word;
    if (out) {
      EXPECT_TRUE(out->empty());
    }
  }
}

TEST(CodecXxtea, EmptyAndPartialWordInputs) {
  EXPECT_TRUE(Xxtea::Encrypt({}, "k").empty());
  const auto empty = Xxtea::Decrypt({}, "k");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // A body whose size is not a multiple of four is padded, not read past its end.
  for (std::size_t size : {1u, 2u, 3u, 5u, 7u, 9u}) {
    // Only a normal return is required here; whether such a body decodes is left open.
    const Bytes odd = testing_support::SampleBytes(size, 7);
    (void)Xxtea::Decrypt(odd, "k");
  }
}

}  // namespace
