/*
 * Tests the .lzma container through LzmaAlone: round trips, exchange with the xz tool, and refusal
 * of damaged or misleading input. Most bad inputs start from a good buffer made by Pack, whose
 * header or body is then altered, so each differs from valid data in one known way. Decode appends
 * to its output and reports a reason on failure, and the tests search that text for the expected
 * cause. The length declared in the header is the limit that output must respect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/codec/lzma_alone.h"
#include "support/file_bytes.h"
#include "support/run_command.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace {

using engine::Bytes;
using engine::LzmaAlone;

Bytes Pack(const Bytes& plain) {
  Bytes out;
  EXPECT_TRUE(LzmaAlone::Encode(plain, out));
  return out;
}

// Overwrites the length in a packed buffer's header and leaves the stream alone, so the two can be
// made to disagree. A buffer shorter than the header is a mistake in the test and throws.
void SetDeclaredLength(Bytes& packed, long long length) {
  if (packed.size() < LzmaAlone::kHeaderSize) throw std::logic_error("not a packed buffer");
  // The length takes eight bytes from offset 5, lowest byte first: 50001 is 0xC351 and is stored
  // as 51 C3 and six zeros. The unsigned cast makes -1 come out as eight FF bytes.
  for (int i = 0; i < 8; ++i) packed[5 + i] = static_cast<std::uint8_t>(static_cast<unsigned long long>(length) >> (8 * i));
}

TEST(CodecLzma, HeaderOfThreeBytes) {
  const Bytes packed = Pack(engine::ToBytes("abc"));
  const Bytes header(packed.begin(), packed.begin() + 13);
  // After the property byte and four dictionary bytes comes the length 3, for "abc".
  EXPECT_EQ(header, (Bytes{0x5D, 0x00, 0x00, 0x40, 0x00, 3, 0, 0, 0, 0, 0, 0, 0}));
  Bytes plain;
  ASSERT_TRUE(LzmaAlone::Decode(packed, plain));
  EXPECT_EQ(engine::AsText(plain), "abc");
}

TEST(CodecLzma, RoundTripsEverySizeAndAppends) {
  for (const std::size_t size : testing_support::kRoundTripSizes) {
    const Bytes plain = testing_support::SampleBytes(size);
    const Bytes packed = Pack(plain);
    EXPECT_EQ(LzmaAlone::DeclaredLength(packed), static_cast<long long>(size));
    // Starts with content so that a Decode that cleared or overwrote its output would be noticed;
    // the unpacked bytes begin at offset 4.
    Bytes out = engine::ToBytes("kept");
    std::string error;
    ASSERT_TRUE(LzmaAlone::Decode(packed, out, &error)) << size << ": " << error;
    EXPECT_EQ(Bytes(out.begin() + 4, out.end()), plain) << size;
    EXPECT_EQ(engine::AsText(out).substr(0, 4), "kept");
  }
}

TEST(CodecLzma, StandardToolReadsOurOutputAndWeRefuseItsEndMarkerForm) {
  testing_support::TempDir dir;
  const Bytes plain = testing_support::SampleBytes(200000, 5);
  testing_support::WriteFileBytes(dir / "ours.lzma", Pack(plain));
  const auto ours = testing_support::RunCommand(
      "xz --format=lzma --decompress --stdout " + testing_support::ShellQuote((dir / "ours.lzma").string()));
  ASSERT_EQ(ours.status, 0);
  EXPECT_EQ(ours.output, engine::AsText(plain));

  testing_support::WriteFileBytes(dir / "plain.bin", plain);
  const auto theirs = testing_support::RunCommand("xz --format=lzma --keep --stdout " +
                                                  testing_support::ShellQuote((dir / "plain.bin").string()));
  ASSERT_EQ(theirs.status, 0);
  Bytes out;
  std::string error;
  // When the xz tool writes this format it declares the length as -1, unknown, and ends the stream
  // with a marker. Decode needs a known length, so it refuses and names the -1.
  EXPECT_FALSE(LzmaAlone::Decode(engine::AsBytes(theirs.output), out, &error));
  EXPECT_NE(error.find("-1"), std::string::npos) << error;
}

struct BadCase {
  const char* name;
  Bytes input;
  const char* reason;
};

TEST(CodecLzma, BadInputFailsWithAReason) {
  const Bytes good = Pack(testing_support::SampleBytes(50000, 9));
  Bytes minus_one = good;
  SetDeclaredLength(minus_one, -1);
  Bytes too_long = good;
  SetDeclaredLength(too_long, 1ll << 31);
  Bytes negative = good;
  SetDeclaredLength(negative, -5);
  Bytes bad_props = good;
  // Valid property bytes end at 0xE0, which is 224, so 0xE1 is the first one past them.
  bad_props[0] = 0xE1;
  Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  Bytes longer = good;
  // One more than the 50000 bytes packed, so the stream runs out one byte short of the promise.
  SetDeclaredLength(longer, 50001);
  // A complete header with no stream behind it; it passes the length check that the 12-byte case
  // fails and must fail later, in unpacking.
  Bytes header_only(good.begin(), good.begin() + 13);
  const BadCase cases[] = {
      {"empty", {}, "header"},
      {"12 bytes", Bytes(good.begin(), good.begin() + 12), "header"},
      {"length -1", minus_one, "-1"},
      {"length 2^31", too_long, "out of range"},
      {"negative length", negative, "out of range"},
      {"bad properties", bad_props, "properties"},
      {"truncated", truncated, "cannot unpack"},
      {"declared longer than the stream", longer, "cannot unpack"},
      {"header only", header_only, "cannot unpack"},
  };
  for (const auto& c : cases) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(LzmaAlone::Decode(c.input, out, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(CodecLzma, HugeDeclaredLengthOnTinyInputAllocatesLittle) {
  Bytes packed = Pack(engine::ToBytes("tiny"));
  // The header now promises the largest accepted length for a stream that holds four bytes.
  SetDeclaredLength(packed, LzmaAlone::kMaxLength);
  packed[1] = packed[2] = packed[3] = packed[4] = 0xFF;  // and the largest dictionary
  Bytes out;
  std::string error;
  EXPECT_FALSE(LzmaAlone::Decode(packed, out, &error));
  // Capacity is checked instead of size because memory reserved in advance would not show in the
  // size. The limit is 16 MiB, so the output must grow with real data, not with the declared
  // length.
  EXPECT_LT(out.capacity(), 16u << 20) << error;
}

TEST(CodecLzma, DamagedBytesNeverOverrunTheDeclaredLength) {
  const Bytes plain = testing_support::SampleBytes(20000, 11);
  const Bytes good = Pack(plain);
  // Starts behind the 13-byte header, so the declared length stays correct, and damages one byte
  // at every 97th offset.
  for (std::size_t at = 13; at < good.size(); at += 97) {
    Bytes damaged = good;
    damaged[at] ^= 0x5A;
    Bytes out;
    // The format has no checksum, so damaged data may still unpack to wrong bytes. Success is
    // therefore allowed, but only with exactly the declared length.
    if (LzmaAlone::Decode(damaged, out)) {
      EXPECT_EQ(out.size(), plain.size()) << at;
    }
    // Also holds after a failure, when part of the output may already have been written.
    EXPECT_LE(out.size(), plain.size()) << at;
  }
}

}  // namespace

// The xz project's .lzma files: every good file with a known length decodes
// to the text it holds (with or without an end marker after that length);
// the unknown-length form is refused, as are all the damaged files.
TEST(CodecLzma, ConformanceFilesOfTheXzProject) {
  const std::filesystem::path dir = std::filesystem::path(NOX_TESTDATA_DIR) / "conformance/xz";
  if (std::string(NOX_TESTDATA_DIR).empty() || !std::filesystem::is_directory(dir)) {
    GTEST_SKIP() << "no conformance data beside the project";
  }
  int bad = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".lzma") continue;
    const Bytes packed = testing_support::ReadFileBytes(entry.path());
    Bytes plain;
    std::string error;
    const bool ok = LzmaAlone::Decode(packed, plain, &error);
    // The start of the file name decides what is expected, and a .lzma file with any other start
    // stops the test at the assertion below.
    if (name.starts_with("good-known_size")) {
      ASSERT_TRUE(ok) << name << ": " << error;
      EXPECT_EQ(engine::AsText(plain), "Hello\nWorld!\n") << name;
    } else if (name.starts_with("good-unknown_size")) {
      EXPECT_FALSE(ok) << name;
      EXPECT_NE(error.find("end-marker form"), std::string::npos) << name << ": " << error;
    } else {
      ASSERT_TRUE(name.starts_with("bad-")) << name;
      EXPECT_FALSE(ok) << name;
      EXPECT_FALSE(error.empty()) << name;
      ++bad;
    }
  }
  // Fixes the number of damaged files, so an incomplete data folder fails here instead of passing
  // with fewer checks.
  EXPECT_EQ(bad, 5);
}
