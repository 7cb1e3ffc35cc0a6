/*
 * Compares MD5 and SHA-1 results with known digests, then checks that hashing in pieces, hashing a
 * file and hashing a whole buffer agree. The hex helpers turn the raw digest into text for the
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/codec/digest.h"
#include "support/file_bytes.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace {

using engine::Digest;
using engine::DigestKind;

struct Vector {
  const char* input;
  const char* md5;
  const char* sha1;
};

constexpr Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
};

TEST(CodecDigest, PublishedVectorsWholeAndIncremental) {
  for (const auto& v : kVectors) {
    EXPECT_EQ(engine::HexLower(Digest::Of(DigestKind::Md5, engine::AsBytes(v.input))), v.md5);
    EXPECT_EQ(engine::HexLower(Digest::Of(DigestKind::Sha1, engine::AsBytes(v.input))), v.sha1);
    Digest md5(DigestKind::Md5);
    const std::string text = v.input;
    // Feeds three bytes at a time: the 14 bytes of "message digest" go in as 3, 3, 3, 3 and 2. The
    // empty input makes no Update call at all, so Finish must also work on a fresh digest.
    for (std::size_t i = 0; i < text.size(); i += 3) md5.Update(engine::AsBytes(text.substr(i, 3)));
    EXPECT_EQ(engine::HexLower(md5.Finish()), v.md5);
    // Finish starts over.
    md5.Update(engine::AsBytes(v.input));
    EXPECT_EQ(engine::HexLower(md5.Finish()), v.md5);
  }
}

TEST(CodecDigest, FilesAreStreamedInBlocks) {
  testing_support::TempDir dir;
  // Empty, exactly 1 MiB, and 3 MiB plus 7 bytes, so a file may end on a round boundary or leave a
  // short rest.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1} << 20, (std::size_t{3} << 20) + 7}) {
    const auto bytes = testing_support::SampleBytes(size);
    testing_support::WriteFileBytes(dir / "f.bin", bytes);
    for (const auto kind : {DigestKind::Md5, DigestKind::Sha1}) {
      const auto file = Digest::OfFile(kind, dir / "f.bin");
      ASSERT_TRUE(file);
      EXPECT_EQ(*file, Digest::Of(kind, bytes)) << size;
    }
  }
  std::string error;
  // A failure gives no digest, and the reason goes to the optional error text; the call on the
  // folder below leaves that out.
  EXPECT_FALSE(Digest::OfFile(DigestKind::Md5, dir / "missing", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Digest::OfFile(DigestKind::Md5, dir.path()));  // a folder is not readable as a file
}

TEST(CodecDigest, Hex) {
  // 0x0A and 0x00 show that each byte keeps two digits, leading zero included.
  const engine::Bytes bytes{0x0A, 0xFF, 0x00, 0x9c};
  EXPECT_EQ(engine::HexUpper(bytes), "0AFF009C");
  EXPECT_EQ(engine::HexLower(bytes), "0aff009c");
  EXPECT_EQ(engine::HexUpper({}), "");
}

}  // namespace
