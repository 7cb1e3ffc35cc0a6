// The xz project's LZMA-alone files: every damaged one stays refused, and
// the plain known-length stream decodes to what xz itself gives. (The files
// with an end marker are the end-marker tests' business.)
#include <gtest/gtest.h>

#include "platform/codec/lzma_alone.h"
#include "support/conformance_data.h"
#include "support/file_bytes.h"
#include "support/run_command.h"

namespace {

TEST(LzmaSuite, DamagedFilesAreRefusedAndThePlainStreamMatchesXz) {
  const auto dir = testing_support::ConformanceDir("xz");
  if (!dir) GTEST_SKIP() << "shared/testdata/conformance/xz is not beside the source tree";
  const auto bad = testing_support::ConformanceFiles(*dir, "bad-");
  ASSERT_GE(bad.size(), 5u);
  for (const auto& file : bad) {
    engine::Bytes out;
    std::string error;
    EXPECT_FALSE(engine::LzmaAlone::Decode(testing_support::ReadFileBytes(file), out, &error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
  const auto good = *dir / "good-known_size-without_eopm.lzma";
  engine::Bytes out;
  std::string error;
  ASSERT_TRUE(engine::LzmaAlone::Decode(testing_support::ReadFileBytes(good), out, &error)) << error;
  const auto xz = testing_support::RunCommand("xz --format=lzma -dc " + testing_support::ShellQuote(good.string()));
  ASSERT_EQ(xz.status, 0);
  EXPECT_EQ(engine::AsText(out), xz.output);
}

}  // namespace
