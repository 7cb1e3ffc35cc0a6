/*
 * Tests the archive that holds compiled scripts, from single records up to the whole file. Records
 * are joined into a payload, which is packed with LZMA, encrypted under the script cache word and
 * given the header; Unpack undoes this from the outside in. Decoding hands each record to a
 * visitor, which can end the read. FromFolder supplies the records from a tree of script files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crypto/encrypt_config.h"
#include "core/crypto/script_cache_archive.h"
#include "platform/codec/lzma_alone.h"
#include "platform/codec/xxtea.h"
#include "nox/build_settings.h"
#include "support/file_bytes.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace {

using engine::Bytes;

// Collects the records into a vector. Those read before a failure are returned too, so callers
// look at ok, not at the size, to learn whether the payload was sound.
std::vector<ScriptRecord> Decode(const Bytes& payload, bool* ok = nullptr, std::string* error = nullptr) {
  std::vector<ScriptRecord> out;
  const bool result = ScriptCacheArchive::DecodePayload(
      payload,
      [&](std::string_view name, engine::ByteView chunk) {
        // The name and chunk arrive as views that own nothing, so they are copied; some callers
        // pass a temporary payload that is gone after the call.
        out.push_back({std::string(name), Bytes(chunk.begin(), chunk.end())});
        return true;
      },
      error);
  if (ok) *ok = result;
  return out;
}

TEST(ScriptCacheArchive, RecordLayout) {
  const Bytes payload = ScriptCacheArchive::EncodePayload({{"ui.panel", engine::ToBytes("return 1")}});
  // One length byte, the name, four length bytes with the lowest first, then the chunk. Both
  // lengths happen to be 8 here.
  const Bytes expected = [] {
    Bytes b{8};
    for (char c : std::string("ui.panel")) b.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t x : {8, 0, 0, 0}) b.push_back(x);
    for (char c : std::string("return 1")) b.push_back(static_cast<std::uint8_t>(c));
    return b;
  }();
  EXPECT_EQ(payload, expected);
  // Names of 128 bytes and more take a second length byte.
  const Bytes long_name = ScriptCacheArchive::EncodePayload({{std::string(200, 'n'), {}}});
  // The length is stored seven bits at a time, lowest first, with the top bit meaning that more
  // follows: 200 is 72 + 128, so 0x48 with the top bit gives 0xC8, and then comes 1.
  EXPECT_EQ(long_name[0], 0xC8);
  EXPECT_EQ(long_name[1], 0x01);
  EXPECT_EQ(long_name.size(), 2u + 200u + 4u);
}

TEST(ScriptCacheArchive, PayloadRoundTripAndVisitorStop) {
  const std::vector<ScriptRecord> records = {
      {"main", engine::ToBytes("print('main')")}, {"ui.panel", testing_support::SampleBytes(70000)},
      {"empty", {}}, {"中文.模块", engine::ToBytes("x")}};
  bool ok = false;
  const auto back = Decode(ScriptCacheArchive::EncodePayload(records), &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(back[i].name, records[i].name);
    EXPECT_EQ(back[i].chunk, records[i].chunk);
  }
  int seen = 0;
  // The visitor returns false on its second call. That ends the read early but is not an error, so
  // the result is still true.
  EXPECT_TRUE(ScriptCacheArchive::DecodePayload(ScriptCacheArchive::EncodePayload(records), [&](auto, auto) {
    return ++seen < 2;
  }));
  EXPECT_EQ(seen, 2);
  // An empty payload is valid and simply has no records.
  EXPECT_TRUE(Decode({}, &ok).empty());
  EXPECT_TRUE(ok);
}

TEST(ScriptCacheArchive, MalformedRecordsStopTheReadAndKeepEarlierOnes) {
  const Bytes good = ScriptCacheArchive::EncodePayload({{"a", engine::ToBytes("first")}});
  auto with = [&](const Bytes& tail) {
    Bytes b = good;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // Four FF bytes read as -1. A name length may take five bytes at most, so the six-byte one
  // fails; FF FF FF FF 0F fits but fills all 32 bits, which is -1 again; a lone 0x80 promises a
  // byte that is not there.
  const std::pair<Bytes, const char*> cases[] = {
      {with({1, 'b', 0xFF, 0xFF, 0xFF, 0xFF}), "negative length"},
      {with({1, 'b', 10, 0, 0, 0, 'x'}), "cut short"},
      {with({1, 'b', 1, 0}), "cut short"},
      {with({5, 'b'}), "cut short"},
      {with({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "malformed name length"},
      {with({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "malformed name length"},
      {with({0x80}), "malformed name length"},
  };
  for (const auto& [payload, reason] : cases) {
    bool ok = true;
    std::string error;
    const auto records = Decode(payload, &ok, &error);
    EXPECT_FALSE(ok) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    // The good record in front has already reached the visitor when the bad one is found.
    ASSERT_EQ(records.size(), 1u) << reason;
    EXPECT_EQ(records[0].name, "a");
  }
}

TEST(ScriptCacheArchive, FileLayersAreHeaderCipherThenLzma) {
  const std::vector<ScriptRecord> records = {{"ui.panel", engine::ToBytes("return {}")}};
  Bytes file;
  ASSERT_TRUE(ScriptCacheArchive::Pack(records, file));
  const auto packed = engine::Xxtea::Decrypt(EncryptConfig::RemoveMagicHeader(file),
                                             EncryptConfig::GetKey(nox::settings::kWordScriptCache));
  ASSERT_TRUE(packed);
  Bytes payload;
  ASSERT_TRUE(engine::LzmaAlone::Decode(*packed, payload));
  EXPECT_EQ(payload, ScriptCacheArchive::EncodePayload(records));
  EXPECT_EQ(ScriptCacheArchive::Unpack(file), payload);

  std::string error;
  // Two ways to fail, told apart by the error text: right content under the wrong word stops at
  // the cipher, while an unpacked payload under the right word gets through the cipher and stops
  // at LZMA.
  const Bytes other_word = EncryptConfig::Encrypt(*packed, nox::settings::kWordManifest);
  EXPECT_FALSE(ScriptCacheArchive::Unpack(other_word, &error));
  EXPECT_NE(error.find("decipher"), std::string::npos);
  const Bytes not_packed = EncryptConfig::Encrypt(payload, nox::settings::kWordScriptCache);
  EXPECT_FALSE(ScriptCacheArchive::Unpack(not_packed, &error));
  EXPECT_NE(error.find("unpack"), std::string::npos);
  EXPECT_FALSE(ScriptCacheArchive::Unpack({}, &error));
}

TEST(ScriptCacheArchive, RecordsFromAFolder) {
  testing_support::TempDir dir;
  testing_support::WriteFileBytes(dir / "nox/main.lua", engine::ToBytes("m"));
  testing_support::WriteFileBytes(dir / "nox/ui/panel.lua.txt", engine::ToBytes("p"));
  testing_support::WriteFileBytes(dir / "nox/ui/readme.md", engine::ToBytes("ignored"));
  testing_support::WriteFileBytes(dir / "nox/.lua", engine::ToBytes("no name"));
  // The name is the path below the folder with dots for slashes and without .lua or .lua.txt, so
  // ui/panel.lua.txt becomes "ui.panel". A file called just ".lua" would have an empty name and is
  // left out.
  const auto records = ScriptCacheArchive::FromFolder(dir / "nox");
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].name, "main");
  EXPECT_EQ((*records)[1].name, "ui.panel");
  EXPECT_EQ(engine::AsText((*records)[1].chunk), "p");
  std::string error;
  EXPECT_FALSE(ScriptCacheArchive::FromFolder(dir / "absent", &error));
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
