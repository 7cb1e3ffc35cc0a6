/*
 * Tests the envelope around encrypted files: a fixed header of 24 bytes followed by an XXTEA body.
 * The key is built from the build settings and a word for each use, so reading needs the same word
 * and the same header flag as writing. The layers are checked one by one and then as a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/crypto/encrypt_config.h"
#include "nox/build_settings.h"
#include "platform/codec/xxtea.h"
#include "support/console_capture.h"
#include "support/sample_bytes.h"

namespace {

using engine::Bytes;

TEST(EncryptConfig, SettingsShapeTheHeaderAndKey) {
  EXPECT_EQ(EncryptConfig::MagicCode(), engine::ToBytes(nox::settings::kMagicHeader));
  EXPECT_EQ(EncryptConfig::MagicCode().size(), 24u);
  EXPECT_EQ(EncryptConfig::Salt().size(), 9u);
  // The word stands in the middle, between salt and header, so files written for different words
  // have different keys.
  EXPECT_EQ(EncryptConfig::GetKey("word"), std::string(nox::settings::kCipherSalt) + nox::settings::kKeySeparator +
                                              "word" + nox::settings::kKeySeparator + nox::settings::kMagicHeader);
}

TEST(EncryptConfig, HeaderAddAndRemove) {
  EXPECT_EQ(EncryptConfig::AddMagicHeader({}), EncryptConfig::MagicCode());
  // Removal needs more than 24 bytes: exactly 24 come back unchanged, while 25 leave just the last
  // one.
  const Bytes exactly24 = testing_support::SampleBytes(24, 3);
  EXPECT_EQ(EncryptConfig::RemoveMagicHeader(exactly24), exactly24);
  // The header is never compared: any 24 leading bytes go.
  Bytes of25 = testing_support::SampleBytes(25, 4);
  EXPECT_EQ(EncryptConfig::RemoveMagicHeader(of25), Bytes{of25.back()});
  EXPECT_TRUE(EncryptConfig::RemoveMagicHeader({}).empty());
  const Bytes body = engine::ToBytes("body");
  EXPECT_EQ(EncryptConfig::RemoveMagicHeader(EncryptConfig::AddMagicHeader(body)), body);
}

TEST(EncryptConfig, EnvelopeRoundTripAndItsLayers) {
  const Bytes plain = testing_support::SampleBytes(5000);
  const Bytes file = EncryptConfig::Encrypt(plain, "panel");
  ASSERT_GT(file.size(), 24u);
  EXPECT_TRUE(std::equal(EncryptConfig::MagicCode().begin(), EncryptConfig::MagicCode().end(), file.begin()));
  // Undoes the layers by hand, header first and cipher second, to show that Encrypt adds nothing
  // else.
  EXPECT_EQ(engine::Xxtea::Decrypt(EncryptConfig::RemoveMagicHeader(file), EncryptConfig::GetKey("panel")), plain);
  EXPECT_EQ(EncryptConfig::Decrypt(file, "panel"), plain);

  // With false no header is written, and Decrypt must get false too or it would cut 24 bytes off
  // the body.
  const Bytes bare = EncryptConfig::Encrypt(plain, nox::settings::kWordStartupScript, false);
  EXPECT_EQ(bare, engine::Xxtea::Encrypt(plain, EncryptConfig::GetKey(nox::settings::kWordStartupScript)));
  EXPECT_EQ(EncryptConfig::Decrypt(bare, nox::settings::kWordStartupScript, false), plain);
}

TEST(EncryptConfig, FailuresAreLoggedWithoutTheKey) {
  testing_support::ConsoleCapture capture;
  const Bytes file = EncryptConfig::Encrypt(testing_support::SampleBytes(300), "panel");
  EXPECT_FALSE(EncryptConfig::Decrypt(file, "other"));
  // A file without its header loses 24 body bytes and then fails.
  const Bytes headless = EncryptConfig::Encrypt(testing_support::SampleBytes(300), "panel", false);
  EXPECT_FALSE(EncryptConfig::Decrypt(headless, "panel"));
  // One warning comes from the wrong word and one from the lost bytes. The salt is part of the
  // key, so its absence from the log shows that the key was not printed.
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "Failed to decipher"), 2);
  EXPECT_FALSE(capture.Contains(nox::settings::kCipherSalt));
}

}  // namespace
