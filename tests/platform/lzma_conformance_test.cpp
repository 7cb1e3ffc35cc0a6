// The xz project's LZMA-alone files: every damaged one stays refused, the
// plain known-length stream decodes to what xz itself gives, and of the files
// with an end marker the known-length one decodes while the unknown-length
// form stays refused.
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

// The decoder stops after the declared length; an end marker right after it
// is read and accepted, as xz does.
TEST(LzmaSuite, AnEndMarkerAfterTheDeclaredLengthIsAccepted) {
  const auto dir = testing_support::ConformanceDir("xz");
  if (!dir) GTEST_SKIP() << "shared/testdata/conformance/xz is not beside the source tree";
  engine::Bytes out;
  std::string error;
  ASSERT_TRUE(engine::LzmaAlone::Decode(
      testing_support::ReadFileBytes(*dir / "good-known_size-with_eopm.lzma"), out, &error))
      << error;
  EXPECT_EQ(engine::AsText(out), "Hello\nWorld!\n");

  out.clear();
  EXPECT_FALSE(engine::LzmaAlone::Decode(
      testing_support::ReadFileBytes(*dir / "good-unknown_size-with_eopm.lzma"), out, &error));
  EXPECT_NE(error.find("end-marker form"), std::string::npos) << error;
}

}  // namespace
