/*
 * Checks reading and writing of whole files, the helpers that make or remove folders, and the
 * helpers that grow or shrink a vector by one. Tests that touch the disk work in their own
 * temporary folder. A failing write, folder call or deletion must leave a console entry, a warning
 * from FileUtils and ArrayHelper and an exception from PathUtility, so a capture is opened just
 * before those calls to keep the counts exact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/io/array_helper.h"
#include "core/io/file_utils.h"
#include "core/io/path_utility.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using Nox::FileUtils;
using testing_support::ConsoleCapture;
using testing_support::TempDir;

using testing_support::ReadFileText;

using testing_support::WriteFileText;

namespace {

TEST(FileUtilsTest, ReadHonoursByteOrderMarks) {
  TempDir dir;
  struct Case {
    std::string bytes, text;
  };
  // The result is UTF-8 whatever the file's encoding, and the mark itself is dropped. The UTF-16
  // rows give their length of 6 because they contain zero bytes, at which a plain literal would
  // end. The fifth row holds a surrogate pair, two units that must be joined into one character of
  // four UTF-8 bytes. Without a mark the bytes pass through unchanged.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\xEF\xBB\xBFwith bom", "with bom"},
      {std::string("\xFF\xFEh\0i\0", 6), "hi"},
      {std::string("\xFE\xFF\0h\0i", 6), "hi"},
      {std::string("\xFF\xFE\x3D\xD8\x1F\xDE", 6), "\xF0\x9F\x98\x9F"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // All rows reuse one file, so each write has to replace the content of the row before.
    WriteFileText(dir / "t.txt", cases[i].bytes);
    EXPECT_EQ(FileUtils::ReadFromFile((dir / "t.txt").string()), cases[i].text) << "case " << i;
  }
  // A missing file reads as empty text, so callers cannot tell it from an empty file by the
  // result.
  EXPECT_EQ(FileUtils::ReadFromFile((dir / "none.txt").string()), "");
}

TEST(FileUtilsTest, WriteReplacesAndAppendCreates) {
  TempDir dir;
  const std::string file = (dir / "w.txt").string();
  EXPECT_TRUE(FileUtils::WriteToFile(file, "first, longer content"));
  // Shorter than the first text, so leftovers would show if the file were not truncated; the
  // explicit length of 3 carries the zero byte through.
  EXPECT_TRUE(FileUtils::WriteToFile(file, std::string("b\0y", 3)));
  EXPECT_EQ(ReadFileText(file), std::string("b\0y", 3)) << "truncated, bytes kept as they are";
  // Counts the entries of the folder, where w.txt must be the only one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";

  const std::string added = (dir / "added.bin").string();
  EXPECT_TRUE(FileUtils::AddToFile(added, "ab"));
  EXPECT_EQ(ReadFileText(added), "ab");
  EXPECT_TRUE(FileUtils::AddToFile(added, "cd"));
  EXPECT_EQ(ReadFileText(added), "abcd");

  ConsoleCapture console;
  // Neither writing nor appending creates missing parent folders; both return false and log one
  // warning each, hence the count of 2.
  EXPECT_FALSE(FileUtils::WriteToFile((dir / "no" / "such" / "f.txt").string(), "x"));
  EXPECT_FALSE(FileUtils::AddToFile((dir / "no" / "such" / "f.txt").string(), "x"));
  EXPECT_EQ(console.Count(engine::LogType::Warning, "f.txt"), 2);
}

TEST(PathUtilityTest, EnsureFoldersAndFiles) {
  TempDir dir;
  EXPECT_TRUE(PathUtility::EnsureExistDirectory((dir / "a" / "b").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
  // Only the folder part is created, not f.txt itself.
  EXPECT_TRUE(PathUtility::EnsureExistFileDirectory((dir / "c" / "d" / "f.txt").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "c" / "d"));

  WriteFileText(dir / "c" / "d" / "f.txt", "x");
  EXPECT_TRUE(PathUtility::EnsureNotExistFile((dir / "c" / "d" / "f.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "c" / "d" / "f.txt"));
  // The file is already gone, and that counts as success: these calls promise a state, not an
  // action.
  EXPECT_TRUE(PathUtility::EnsureNotExistFile((dir / "c" / "d" / "f.txt").string()));

  WriteFileText(dir / "c" / "d" / "g.txt", "x");
  // Removes the folder that holds the file, c/d, with everything in it, and not just g.txt.
  EXPECT_TRUE(PathUtility::EnsureNotExistFileDirectory((dir / "c" / "d" / "g.txt").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "c" / "d"));
  EXPECT_TRUE(PathUtility::EnsureNotExistDirectory((dir / "a").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "a"));
  EXPECT_TRUE(PathUtility::EnsureNotExistDirectory((dir / "a").string()));

  ConsoleCapture console;
  // A regular file stands where a folder is needed, so creating blocker/x fails whatever
  // permissions the test runs with.
  WriteFileText(dir / "blocker", "a file where a folder should be");
  EXPECT_FALSE(PathUtility::EnsureExistFileDirectory((dir / "blocker" / "x" / "f.txt").string()));
  EXPECT_EQ(console.Count(engine::LogType::Exception, "blocker"), 1);
}

TEST(PathUtilityTest, CopyFolderLeavesOutTheFilteredEnding) {
  TempDir dir;
  WriteFileText(dir / "src" / "a.png", "png");
  WriteFileText(dir / "src" / "a.png.meta", "meta");
  WriteFileText(dir / "src" / "ui" / "b.txt", "b");
  WriteFileText(dir / "src" / "ui" / "b.txt.meta", "meta");
  // The target folder exists beforehand with an older a.png, so the copy has to merge into it and
  // overwrite.
  WriteFileText(dir / "dst" / "a.png", "old");
  EXPECT_TRUE(PathUtility::CopyFolder((dir / "src").string(), (dir / "dst").string(), ".meta"));
  EXPECT_EQ(ReadFileText(dir / "dst" / "a.png"), "png") << "existing targets are replaced";
  EXPECT_EQ(ReadFileText(dir / "dst" / "ui" / "b.txt"), "b");
  EXPECT_FALSE(std::filesystem::exists(dir / "dst" / "a.png.meta"));
  EXPECT_FALSE(std::filesystem::exists(dir / "dst" / "ui" / "b.txt.meta"));

  // Every name ends with the empty string, so an empty filter must be treated as no filter, or
  // nothing would be copied.
  EXPECT_TRUE(PathUtility::CopyFolder((dir / "src").string(), (dir / "all").string(), ""));
  EXPECT_TRUE(std::filesystem::exists(dir / "all" / "a.png.meta"));

  ConsoleCapture console;
  EXPECT_FALSE(PathUtility::CopyFolder((dir / "missing").string(), (dir / "out").string(), ""));
  EXPECT_EQ(console.Count(engine::LogType::Exception, "missing"), 1);
}

TEST(ArrayHelperTest, GrowAndShrinkByOne) {
  std::vector<int> array;
  EXPECT_EQ(ArrayHelper::AddArrayElement(array, 7), 7);
  // Without a value the new element is value-initialised, which is 0 for int. The return value is
  // the element just added.
  EXPECT_EQ(ArrayHelper::AddArrayElement(array), 0);
  EXPECT_EQ(ArrayHelper::AddArrayElement(array, 9), 9);
  EXPECT_EQ(array, (std::vector<int>{7, 0, 9}));
  // Removing index 1 from 7, 0, 9 closes the gap and keeps the order.
  ArrayHelper::DeleteArrayElement(array, 1);
  EXPECT_EQ(array, (std::vector<int>{7, 9}));

  ConsoleCapture console;
  std::vector<std::string> three = {"a", "b", "c"};
  // 3 is one past the last index and -1 lies before the first. Both leave the vector as it was and
  // log the index as given, so it has to stay signed.
  for (long long bad : {3LL, -1LL}) ArrayHelper::DeleteArrayElement(three, bad);
  EXPECT_EQ(three, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(console.Count(engine::LogType::Warning, "invalid index in DeleteArrayElement: 3"), 1);
  EXPECT_EQ(console.Count(engine::LogType::Warning, "invalid index in DeleteArrayElement: -1"), 1);
}

}  // namespace
