/*
 * Checks the MD5 and SHA-1 helpers against known digests for texts and against the system's md5sum
 * and sha1sum for files. The helper gives upper-case hex and the tools lower-case, so file digests
 * are lowered before comparing. A file that cannot be digested gives an empty string, and the
 * console shows whether it was missing or unreadable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "resources/digest/md5_helper.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/run_command.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace {

using AssetManager::MD5Helper;

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

TEST(MD5Helper, TextsAreUpperCaseDigestsOfTheirUtf8Bytes) {
  EXPECT_EQ(MD5Helper::ComputeStringMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(MD5Helper::ComputeStringSha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(MD5Helper::ComputeStringMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  // UTF-8 bytes, no byte-order mark (what md5sum reports for the same text).
  EXPECT_EQ(MD5Helper::ComputeStringMD5("中文"), "A7BAC2239FCDCB3A067903D8077C4A07");
  // Each byte gives two digits, so 0x0A keeps its leading zero.
  EXPECT_EQ(MD5Helper::ByteArrayToHexString(engine::Bytes{0x0A, 0xFF}), "0AFF");
  EXPECT_EQ(MD5Helper::ByteArrayToHexString({}), "");
}

TEST(MD5Helper, FilesAgreeWithTheStandardTool) {
  testing_support::TempDir dir;
  // The sizes are an empty file, a few bytes, and 3 << 20 = 3145728 bytes.
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{3u << 20}}) {
    const auto path = dir / std::to_string(size);
    testing_support::WriteFileBytes(path, testing_support::SampleBytes(size));
    const auto tool = testing_support::RunCommand("md5sum " + testing_support::ShellQuote(path.string()));
    ASSERT_EQ(tool.status, 0);
    // The tool prints the digest and then the file name. The first 32 characters are the MD5
    // digest; SHA-1 takes 40.
    EXPECT_EQ(Lower(MD5Helper::ComputeFileMD5(path.string())), tool.output.substr(0, 32)) << size;
    const auto sha = testing_support::RunCommand("sha1sum " + testing_support::ShellQuote(path.string()));
    EXPECT_EQ(Lower(MD5Helper::ComputeFileSha1(path.string())), sha.output.substr(0, 40)) << size;
  }
}

TEST(MD5Helper, MissingFileIsEmptyAndUnreadableFileIsLogged) {
  testing_support::TempDir dir;
  testing_support::ConsoleCapture capture;
  EXPECT_EQ(MD5Helper::ComputeFileMD5((dir / "absent").string()), "");
  EXPECT_EQ(MD5Helper::ComputeFileSha1((dir / "absent").string()), "");
  // A missing file is an ordinary answer and logs nothing, while the folder below returns the same
  // empty string but logs an error.
  EXPECT_EQ(capture.Entries().size(), 0u);
  // A folder exists but cannot be read as a file.
  EXPECT_EQ(MD5Helper::ComputeFileMD5(dir.path().string()), "");
  EXPECT_EQ(capture.Count(engine::LogType::Error, "cannot read"), 1);
}

}  // namespace
