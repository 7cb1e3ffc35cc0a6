/*
 * Runs two sets of LZMA helpers, Utility and GameEngine::Utility, through the same checks, since
 * they must behave alike and write the same bytes. The helpers work on memory streams: they read
 * the input from its start, write at the output's position and return false on failure. A table
 * pairs each compressor with its decompressor so that tests can loop over both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/crypto/game_engine_utility.h"
#include "core/utility/utility.h"
#include "platform/codec/lzma_alone.h"
#include "support/console_capture.h"
#include "support/sample_bytes.h"

namespace {

using engine::Bytes;
using engine::MemoryStream;

struct Pair {
  const char* name;
  std::function<bool(MemoryStream*, MemoryStream*)> compress;
  std::function<bool(MemoryStream*, MemoryStream*)> decompress;
};

const Pair kPairs[] = {
    {"Utility", &Utility::Compress, &Utility::Decompress},
    {"GameEngine::Utility", &GameEngine::Utility::Compress, &GameEngine::Utility::Decompress},
};

TEST(CryptoUtility, CompressAbcThenDecompress) {
  for (const auto& pair : kPairs) {
    MemoryStream in(engine::ToBytes("abc"));
    // Puts the input at its end to show that the position is ignored; the whole "abc" is still
    // packed. The same holds for packed below, which is at its end when it is decompressed.
    in.Seek(3);
    MemoryStream packed;
    ASSERT_TRUE(pair.compress(&in, &packed)) << pair.name;
    const Bytes& p = packed.data();
    ASSERT_GT(p.size(), 13u);
    // The 13-byte header of the .lzma format: one properties byte, the dictionary size in four
    // bytes (0x400000, lowest first) and the unpacked size in eight, here 3. A changed encoder
    // setting would show up here.
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 13), (Bytes{0x5D, 0, 0, 0x40, 0, 3, 0, 0, 0, 0, 0, 0, 0})) << pair.name;
    EXPECT_EQ(packed.Position(), p.size());
    // The output is written at its position, after what it held.
    MemoryStream out(engine::ToBytes(">>"));
    out.Seek(2);
    ASSERT_TRUE(pair.decompress(&packed, &out)) << pair.name;
    EXPECT_EQ(engine::AsText(out.data()), ">>abc");
  }
}

TEST(CryptoUtility, BothPairsWriteTheSameBytes) {
  // Each helper gets an input stream of its own, so that neither can affect what the other reads.
  MemoryStream a_in(testing_support::SampleBytes(70000));
  MemoryStream b_in(testing_support::SampleBytes(70000));
  MemoryStream a_out;
  MemoryStream b_out;
  ASSERT_TRUE(Utility::Compress(&a_in, &a_out));
  ASSERT_TRUE(GameEngine::Utility::Compress(&b_in, &b_out));
  EXPECT_EQ(a_out.data(), b_out.data());
}

TEST(CryptoUtility, NullOrEmptyAnswersFalseAndTouchesNothing) {
  for (const auto& pair : kPairs) {
    MemoryStream empty;
    MemoryStream out(engine::ToBytes("untouched"));
    // The position is set inside the text so that a stray write or seek would show: both the
    // content and the 4 are checked after the refused calls.
    out.Seek(4);
    EXPECT_FALSE(pair.compress(&empty, &out));
    EXPECT_FALSE(pair.decompress(&empty, &out));
    EXPECT_FALSE(pair.compress(nullptr, &out));
    EXPECT_FALSE(pair.decompress(nullptr, &out));
    MemoryStream some(engine::ToBytes("x"));
    EXPECT_FALSE(pair.compress(&some, nullptr));
    EXPECT_EQ(engine::AsText(out.data()), "untouched");
    EXPECT_EQ(out.Position(), 4u);
  }
}

TEST(CryptoUtility, DamagedInputIsLoggedAndKeepsWhatDecoded) {
  testing_support::ConsoleCapture capture;
  MemoryStream in(testing_support::SampleBytes(100000));
  MemoryStream packed;
  ASSERT_TRUE(Utility::Compress(&in, &packed));
  Bytes cut = packed.data();
  // Keeps three quarters of the packed bytes. The header still announces 100000 bytes, but the
  // data ends early, so part of the output is written before the call fails.
  cut.resize(cut.size() * 3 / 4);
  MemoryStream truncated(cut);
  MemoryStream out;
  EXPECT_FALSE(Utility::Decompress(&truncated, &out));
  EXPECT_GT(out.Length(), 0u);
  EXPECT_LT(out.Length(), 100000u);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "Utility.Decompress: cannot unpack"), 1);

  // This text does not even unpack in part as a valid stream, and the message carries the full
  // GameEngine name, so the log tells which helper failed.
  MemoryStream garbage(engine::ToBytes("not an lzma stream at all"));
  EXPECT_FALSE(GameEngine::Utility::Decompress(&garbage, &out));
  EXPECT_EQ(capture.Count(engine::LogType::Error, "GameEngine.Utility.Decompress"), 1);
}

}  // namespace
