/*
 * Checks Base64 against known pairs, by round trips over many sizes, and on malformed text, which
 * must give no result instead of partial bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/base64.h"
#include "support/sample_bytes.h"

namespace {

using engine::Base64;

TEST(CodecBase64, KnownTexts) {
  // The last pair reaches the end of the alphabet: FF FE splits into 63, 63 and 56, giving "//4"
  // and one pad.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(engine::AsBytes(plain)), encoded);
    const auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(engine::AsText(*decoded), plain);
  }
}

TEST(CodecBase64, RoundTripsEverySize) {
  for (const std::size_t size : testing_support::kRoundTripSizes) {
    const auto bytes = testing_support::SampleBytes(size);
    EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << size;
  }
}

TEST(CodecBase64, MalformedTextAnswersNone) {
  // Covers missing or misplaced padding, data after padding, and the URL-safe characters "-" and
  // "_".
  for (const char* bad : {"Zg", "Zg=", "Z===", "=Zg=", "Zm9v!A==", "Zg==Zg==", "Zm9vY", "Zg=a", "Zm-_"})
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  EXPECT_EQ(Base64::Decode(" Zm9v\r\nYmFy\n"), engine::ToBytes("foobar"));
}

}  // namespace
