/*
 * Checks the DirectoryUtils path functions with tables of strings, and its listing, copying and
 * deleting functions on real files in a temporary folder for each test. Where a call is meant to
 * fail, the test often reads the captured console too, since the return value alone does not show
 * that the failure was logged. Some tests change the working directory or the reported platform,
 * which the whole process shares, and set it back at their end because later tests start from it.
 */
#include "core/io/directory_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/app/app_platform.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using Nox::DirectoryUtils;
using Nox::SearchOption;
using testing_support::ConsoleCapture;
using testing_support::TempDir;

using testing_support::ReadFileText;
using testing_support::WriteFileText;

namespace {

// Tests call this for paths such as sub/deep/d.txt without making the folders first, so it relies
// on WriteFileText to create missing parents.
void Touch(const std::filesystem::path& path, const std::string& content = "x") { WriteFileText(path, content); }

// The order in which a file system lists its entries is unspecified, so listings are sorted before
// they are compared. The vector is taken by value, which lets a call's result be passed straight
// in.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(DirectoryUtilsTest, PathText) {
  struct Case {
    std::string got, want;
  };
  // Each result is computed while the table is built. With true as second argument the path ends
  // in exactly one separator, however many it had: both "a" and "a//" become "a/". A path with no
  // separator comes back from GetFolderPath as it is. GetFilePathWithOutExt looks for the dot in
  // the whole path, so "a.d/b" is cut inside the folder name and gives "a".
  const std::vector<Case> cases = {
      {DirectoryUtils::UniformPath("a\\b\\", true), "a/b/"},
      {DirectoryUtils::UniformPath("a//", true), "a/"},
      {DirectoryUtils::UniformPath("a\\b\\c", false), "a/b/c"},
      {DirectoryUtils::UniformPath("a", true), "a/"},
      {DirectoryUtils::UniformPathR("a/b//", true), "a\\b\\"},
      {DirectoryUtils::UniformPathR("a/b", false), "a\\b"},
      {DirectoryUtils::GetFolderPath("a/b/c.txt"), "a/b"},
      {DirectoryUtils::GetFolderPath("a/b/"), "a/b"},
      {DirectoryUtils::GetFolderPath("a\\b\\c.txt"), "a/b"},
      {DirectoryUtils::GetFolderPath("c.txt"), "c.txt"},
      {DirectoryUtils::GetFolderName("a/b/"), "b"},
      {DirectoryUtils::GetFolderName("a/b"), "b"},
      {DirectoryUtils::GetFolderName("b"), "b"},
      {DirectoryUtils::GetFilePathWithOutExt("a/b/c.txt"), "a/b/c"},
      {DirectoryUtils::GetFilePathWithOutExt("a.d/b"), "a"},
      {DirectoryUtils::GetFilePathWithOutExt("a/b"), "a/b"},
      {DirectoryUtils::GetEditorAssetsPath(), ""},
      {DirectoryUtils::GetPathFromFileName("a", "b"), ""},
      {DirectoryUtils::GetFilePathFromFileName("a", "b"), ""},
  };
  // The row number is added to the message because every row fails on this same line.
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(DirectoryUtilsTest, ProjectAndProgramPaths) {
  // The project path follows the working directory and already ends in a slash, so relative parts
  // are appended to it directly.
  const std::string project = DirectoryUtils::GetCurProjectPath();
  EXPECT_EQ(project, std::filesystem::current_path().string() + "/");
  // A path under the project loses the project prefix; one outside it is returned unchanged.
  EXPECT_EQ(DirectoryUtils::GetRelPathToAssets(project + "Assets/x.png"), "Assets/x.png");
  EXPECT_EQ(DirectoryUtils::GetRelPathToAssets("/elsewhere/x.png"), "/elsewhere/x.png");
  // /proc/self/exe is the Linux link to the running program, which gives a second source for the
  // folder, independent of the library.
  EXPECT_EQ(DirectoryUtils::GetExePath(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

TEST(DirectoryUtilsTest, RelativePathOfAnExistingFolderGetsItsSlash) {
  TempDir dir;
  // The folder has to exist on disk: Assets/x.png in the test above names nothing that was created
  // and gets no slash, while this one does.
  std::filesystem::create_directories(dir / "Assets" / "ui");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // EXPECT carries on after a mismatch, where ASSERT would leave the test and skip the line that
  // restores the working directory. Later tests would then start in a folder that TempDir has
  // already removed.
  EXPECT_EQ(DirectoryUtils::GetRelPathToAssets(DirectoryUtils::GetCurProjectPath() + "Assets/ui"), "Assets/ui/");
  std::filesystem::current_path(previous);
}

TEST(DirectoryUtilsTest, PlatformNameAndFileProtocolFollowThePlatform) {
  using engine::RuntimePlatform;
  struct Case {
    RuntimePlatform platform;
    // Empty for a platform that has no name, as with MacEditor, which still has a file protocol.
    std::optional<std::string> name;
    std::string protocol;
  };
  // Windows paths start with a drive letter, so their protocol brings the third slash itself; on
  // the other platforms an absolute path supplies it with its own leading slash.
  const std::vector<Case> cases = {
      {RuntimePlatform::AndroidPlayer, "android", "file://"}, {RuntimePlatform::IosPlayer, "ios", "file://"},
      {RuntimePlatform::MacPlayer, "osx", "file://"},         {RuntimePlatform::MacEditor, std::nullopt, "file://"},
      {RuntimePlatform::WindowsPlayer, "windows", "file:///"}, {RuntimePlatform::WindowsEditor, "windows", "file:///"},
  };
  // Read before the loop sets any platform, so this depends on earlier tests having left the
  // default in place.
  EXPECT_EQ(DirectoryUtils::GetPlatformName(), "android") << "the headless app is an Android player";
  for (const auto& c : cases) {
    engine::AppPlatform::SetPlatform(c.platform);
    EXPECT_EQ(DirectoryUtils::GetPlatformName(), c.name);
    EXPECT_EQ(DirectoryUtils::GetFileProtocol(), c.protocol);
  }
  // Puts back the platform that the first check of this test, and other tests in the process,
  // expect to find.
  engine::AppPlatform::SetPlatform(RuntimePlatform::AndroidPlayer);
}

TEST(DirectoryUtilsTest, Wildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // The pattern has to cover the whole name, so "a.txt.bak" fails "*.txt", and a question mark
  // stands for exactly one character, so "ab.txt" fails "?.txt". Letter case counts. For "abcbc"
  // against "a*bc" the matcher must not settle for the first "bc": the star has to take "bc" so
  // that the second one ends the name.
  const std::vector<Case> cases = {
      {"a.txt", "*", true},      {"a.txt", "*.txt", true},   {"a.txt.bak", "*.txt", false},
      {"ab.txt", "?.txt", false}, {"a.txt", "?.txt", true},  {"abc", "a*c", true},
      {"abcbc", "a*bc", true},    {"abd", "a*c", false},     {"", "*", true},
      {"a.TXT", "*.txt", false},  {"x.meta", "*.*", true},   {"abc", "abc", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DirectoryUtils::MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(DirectoryUtilsTest, ListingsOfFilesAndFolders) {
  TempDir dir;
  const std::string root = dir.path().string();
  Touch(dir / "a.txt");
  Touch(dir / "b.bin");
  Touch(dir / "sub" / "c.txt");
  Touch(dir / "sub" / "deep" / "d.txt");
  // Only a.txt lies directly in the root; the same pattern with AllDirectories also finds the two
  // files further down.
  EXPECT_EQ(Sorted(DirectoryUtils::GetFileListInPath(root, "*.txt", SearchOption::TopDirectoryOnly)),
            (std::vector<std::string>{root + "/a.txt"}));
  EXPECT_EQ(Sorted(DirectoryUtils::GetFileListInPath(root, "*.txt", SearchOption::AllDirectories)),
            (std::vector<std::string>{root + "/a.txt", root + "/sub/c.txt", root + "/sub/deep/d.txt"}));
  EXPECT_EQ(Sorted(DirectoryUtils::GetFolderListInPath(root, "*", SearchOption::AllDirectories, false)),
            (std::vector<std::string>{root + "/sub", root + "/sub/deep"}));
  // Compared unsorted because the position matters: the root itself comes after the matches. The
  // folder sub does not match "d*", yet the search still goes through it to reach sub/deep.
  const auto with_self = DirectoryUtils::GetFolderListInPath(root, "d*", SearchOption::AllDirectories, true);
  EXPECT_EQ(with_self, (std::vector<std::string>{root + "/sub/deep", root}));
  const auto both = DirectoryUtils::GetFolderAndFile(root, "*", SearchOption::TopDirectoryOnly, false);
  EXPECT_EQ(both.front(), root + "/sub") << "folders come first";
  // Only the folder's place at the front is fixed, so the files after it are sorted before
  // comparing.
  EXPECT_EQ(Sorted({both.begin() + 1, both.end()}), (std::vector<std::string>{root + "/a.txt", root + "/b.bin"}));

  // Capturing starts here so that the count covers just the two failing listings, each of which
  // logs one warning and returns an empty list.
  ConsoleCapture console;
  EXPECT_TRUE(DirectoryUtils::GetFileListInPath(root + "/missing", "*", SearchOption::AllDirectories).empty());
  EXPECT_TRUE(DirectoryUtils::GetAllFilesInAssets("*").empty()) << "the empty path names no folder";
  EXPECT_EQ(console.Count(engine::LogType::Warning, "Listing"), 2);
}

TEST(DirectoryUtilsTest, FileFacts) {
  TempDir dir;
  Touch(dir / "f.bin", std::string(1234, 'z'));
  const std::string file = (dir / "f.bin").string();
  EXPECT_EQ(DirectoryUtils::GetFileSize(file), 1234);
  // A missing file has size 0, the same as an empty one; ReadAllBytes tells the two apart by
  // returning nullopt.
  EXPECT_EQ(DirectoryUtils::GetFileSize((dir / "none").string()), 0);
  // The result is compared as a whole, which checks the length of 1234 as well as the content.
  EXPECT_EQ(DirectoryUtils::ReadAllBytes(file), std::string(1234, 'z'));
  {
    ConsoleCapture console;
    EXPECT_EQ(DirectoryUtils::ReadAllBytes((dir / "none").string()), std::nullopt);
    EXPECT_EQ(console.Count(engine::LogType::Warning, "none"), 1);
  }

  EXPECT_TRUE(DirectoryUtils::FileExistsWithDifferentCase(file));
  EXPECT_TRUE(DirectoryUtils::FileExistsWithDifferentCase(dir.path().string() + "//f.bin"));
  // The name must be spelled as it is on disk: F.BIN does not find f.bin, although a doubled slash
  // in the path is accepted.
  EXPECT_FALSE(DirectoryUtils::FileExistsWithDifferentCase((dir / "F.BIN").string()));
  EXPECT_FALSE(DirectoryUtils::FileExistsWithDifferentCase((dir / "none").string()));

  EXPECT_TRUE(DirectoryUtils::IsOccupied((dir / "none").string())) << "a missing file counts as occupied";
  EXPECT_FALSE(DirectoryUtils::IsOccupied(file));
}

TEST(DirectoryUtilsTest, CopiesOfFilesAndFolders) {
  TempDir dir;
  Touch(dir / "src" / "x.txt", "X");
  Touch(dir / "src" / "sub" / "y.txt", "Y");
  std::filesystem::create_directories(dir / "src" / "empty");
  const std::string src = (dir / "src").string();

  // With false the source folder itself is placed in the target, giving dst/src/x.txt; with true
  // only its contents are, giving flat/x.txt. The target folder does not exist beforehand in
  // either case.
  EXPECT_TRUE(DirectoryUtils::CopyFolderTo(src, (dir / "dst").string(), false));
  EXPECT_EQ(ReadFileText(dir / "dst" / "src" / "x.txt"), "X");
  EXPECT_EQ(ReadFileText(dir / "dst" / "src" / "sub" / "y.txt"), "Y");
  EXPECT_FALSE(std::filesystem::exists(dir / "dst" / "src" / "empty")) << "empty folders are not copied";
  EXPECT_TRUE(DirectoryUtils::CopyFolderTo(src, (dir / "flat").string(), true));
  EXPECT_EQ(ReadFileText(dir / "flat" / "x.txt"), "X");
  EXPECT_EQ(ReadFileText(dir / "flat" / "sub" / "y.txt"), "Y");

  const std::string x = (dir / "src" / "x.txt").string();
  ConsoleCapture console;
  EXPECT_TRUE(DirectoryUtils::CopyFileToFolder(x, (dir / "new" / "folder").string()));
  EXPECT_EQ(ReadFileText(dir / "new" / "folder" / "x.txt"), "X");
  // The second copy of the same file is refused with one warning, as this function takes no
  // overwrite flag.
  EXPECT_FALSE(DirectoryUtils::CopyFileToFolder(x, (dir / "new" / "folder").string())) << "the target exists";
  EXPECT_EQ(console.Count(engine::LogType::Warning, "exists"), 1);

  const std::string target = (dir / "deep" / "er" / "t.txt").string();
  EXPECT_TRUE(DirectoryUtils::CopyFileTo(x, target, false));
  // The source is changed so that the target's content shows which copies took effect: it stays X
  // after the refused copy and becomes X2 once overwriting is allowed.
  Touch(dir / "src" / "x.txt", "X2");
  EXPECT_FALSE(DirectoryUtils::CopyFileTo(x, target, false));
  EXPECT_EQ(ReadFileText(target), "X");
  EXPECT_TRUE(DirectoryUtils::CopyFileTo(x, target, true));
  EXPECT_EQ(ReadFileText(target), "X2");
}

// The part after the last separator is taken as a file name, so only the folders before it are
// created, at every missing level.
TEST(DirectoryUtilsTest, EnsurePathMakesTheFolderOfAFilePath) {
  TempDir dir;
  EXPECT_TRUE(DirectoryUtils::EnsurePath((dir / "a" / "b" / "file.txt").string()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "file.txt"));

  const auto previous = std::filesystem::current_path();
  // A relative name resolves against the working directory, so the test moves into its temporary
  // folder, where anything created by mistake would be seen and cleaned up.
  std::filesystem::current_path(dir.path());
  EXPECT_TRUE(DirectoryUtils::EnsurePath("plain.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "plain.txt")) << "a bare file name makes no folder of itself";
  std::filesystem::current_path(previous);
}

TEST(DirectoryUtilsTest, Deletes) {
  TempDir dir;
  Touch(dir / "d" / "a.txt");
  Touch(dir / "d" / "b.log");
  Touch(dir / "d" / "sub" / "c.txt");
  const std::string d = (dir / "d").string();
  // The pattern reaches into sub but removes only files that match. b.log is kept on purpose, as
  // the witness for the next two calls.
  EXPECT_TRUE(DirectoryUtils::DeleteFilesInFolder(d, "*.txt", SearchOption::AllDirectories));
  EXPECT_FALSE(std::filesystem::exists(dir / "d" / "a.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "d" / "sub" / "c.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "d" / "b.log"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "d" / "sub")) << "folders stay";

  // Even with a pattern that matches everything, this call leaves b.log where it is.
  DirectoryUtils::EngineDeleteFilesInFolder(d, "*", SearchOption::AllDirectories);
  EXPECT_TRUE(std::filesystem::exists(dir / "d" / "b.log"));

  {
    ConsoleCapture console;
    // The call depends on a Windows library; here it returns false, logs one error that names the
    // library and deletes nothing.
    EXPECT_FALSE(DirectoryUtils::DeleteFilesInFolder_Trash(d));
    EXPECT_EQ(console.Count(engine::LogType::Error, "shell32.dll"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "d" / "b.log"));
  }

  // The folder still holds b.log and sub at this point, so this also shows that a folder with
  // contents is removed.
  EXPECT_TRUE(DirectoryUtils::DeleteFolder(d));
  EXPECT_FALSE(std::filesystem::exists(dir / "d"));
  EXPECT_TRUE(DirectoryUtils::DeleteFolder(d)) << "a missing folder is nothing to do";
}

}  // namespace
