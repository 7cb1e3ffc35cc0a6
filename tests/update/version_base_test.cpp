/*
 * Checks the version manifest and the MD5 journal by writing files to a temporary folder and
 * loading them back. The manifest tests cover its text and ".bytes" forms, malformed lines, and
 * how a cut file differs from a whole one. Load's result and read_whole() are separate answers: a
 * load can succeed on a manifest that is not whole.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/console_capture.h"
#include "support/temp_dir.h"
#include "update/manifest/version_base.h"
#include "update/manifest/version_md5_base.h"
#include "update/update_fixture.h"

namespace {

namespace fs = std::filesystem;
using update_testing::ReadFile;
using update_testing::WriteFile;

class VersionBaseTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  testing_support::TempDir dir_;
};

// The length of 5'000'000'000 does not fit 32 bits, so a narrowed field would show in the round
// trip. Passing std::nullopt as `hash` makes an entry without a change hash.
VersionUpdateInfoPtr Entry(const std::string& name, int32_t branch, std::optional<std::string> hash = "h") {
  auto info = std::make_shared<VersionUpdateInfo>();
  info->m_BranchPackage = 2;
  info->m_BranchVersion = branch;
  info->m_Length = 5'000'000'000;
  info->m_md5 = "0123456789abcdef0123456789abcdef";
  info->m_ResourceName = name;
  info->m_loadType = 3;
  info->m_offset = 4;
  info->m_hashCode = std::move(hash);
  return info;
}

TEST_F(VersionBaseTest, BothFormsRoundTripAndOnlyTheTextFormKeepsTheNewPlayerFlag) {
  VersionBase written;
  written.Version = 3;
  written.BranchVersion = 7;
  written.TotalSize = 123;
  written.NewPlayer = 1;
  written.Put("nox/a.bundle", Entry("nox/a.bundle", 7));
  written.Put("nox/b.bundle", Entry("nox/b.bundle", 5, std::nullopt));
  for (const std::string name : {"Version.txt", "Version.bytes"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(written.MakeVersion(Path(name)));
    VersionBase read;
    // The roots and the download count are set before Load, because the entries' URL, path and
    // count are expected to be built from them.
    read.UrlRootPath = "http://h/";
    read.ResourceRootPath = "/root";
    read.MaxDownLoadCount = 4;
    ASSERT_TRUE(read.Load(Path(name), false));
    EXPECT_EQ(read.Version, 3);
    EXPECT_EQ(read.BranchVersion, 7);
    EXPECT_EQ(read.TotalSize, 123);
    // The flag was written as 1; the enciphered form does not carry it, so there the fresh
    // object's 0 remains.
    EXPECT_EQ(read.NewPlayer, name == "Version.txt" ? 1 : 0);
    ASSERT_EQ(read.GetResCount(), 2);
    EXPECT_EQ(read.GetVersionUpdateInfos().begin()->first, "nox/a.bundle") << "order kept";
    const VersionUpdateInfo* a = read.Find("nox/a.bundle");
    EXPECT_EQ(a->m_Length, 5'000'000'000);
    EXPECT_EQ(a->m_loadType, 3);
    EXPECT_EQ(a->m_offset, 4);
    // The folder in the URL joins the manifest's Version with the entry's own branch: 3 and 7
    // here. For nox/b.bundle it is 3.5, although the manifest's branch is 7.
    EXPECT_EQ(a->m_ResourceDownloadUrl, "http://h/3.7/nox/a.bundle");
    EXPECT_EQ(a->m_ResourcePath, "/root/nox/a.bundle");
    EXPECT_EQ(a->m_MaxDownloadCount, 4);
    EXPECT_EQ(read.Find("nox/b.bundle")->m_ResourceDownloadUrl, "http://h/3.5/nox/b.bundle");
  }
  EXPECT_EQ(ReadFile(Path("Version.txt")).substr(0, 10), "3\t7\t123\t1\n");
}

TEST_F(VersionBaseTest, TextLinesAreReadAsTheirFieldsSay) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    int32_t count;
  };
  const std::string md5 = "0123456789abcdef0123456789abcdef";
  // `ok` is Load's answer and `count` the entries left afterwards. Short lines and refused names
  // are skipped and reading goes on, while a bad number or a repeated name fails the load. The
  // name " n/a " counts as a repeat of "n/a", so its padding does not make it a new name.
  const std::vector<Case> cases = {
      {"header of one field", "5\n", true, 0},
      {"seven fields: no change hash", "5\t1\t0\t0\n1\t1\t3\t" + md5 + "\tn/a\t0\t0\r\n", true, 1},
      {"four fields are skipped", "5\t1\t0\t0\n1\t1\t3\t" + md5 + "\n1\t1\t3\t" + md5 + "\tn/b\t0\t0\tx\n", true, 1},
      {"a name listed twice fails at its second line",
       "5\t1\t0\t0\n1\t1\t3\tm\tn/a\t0\t0\tx\n1\t1\t3\tm\t n/a \t0\t0\tx\n", false, 1},
      {"a bad number fails", "5\t1\t0\t0\n1\t1\tlong\tm\tn/a\t0\t0\tx\n", false, 0},
      {"a bad version code takes nothing", "v5\t1\t0\t0\n1\t1\t3\tm\tn/a\t0\t0\tx\n", true, 0},
      {"a name that climbs out is refused", "5\t1\t0\t0\n1\t1\t3\tm\t../x\t0\t0\tx\n1\t1\t3\tm\tn/a\t0\t0\tx\n", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Path("m.txt"), c.text);
    VersionBase read;
    read.NewPlayer = 9;
    EXPECT_EQ(read.Load(Path("m.txt"), false), c.ok);
    EXPECT_EQ(read.GetResCount(), c.count);
  }
  VersionBase one;
  one.NewPlayer = 9;
  WriteFile(Path("m.txt"), "5\n");
  one.Load(Path("m.txt"), false);
  // A header of "5" alone sets Version and leaves the other fields as they were: BranchVersion 0,
  // NewPlayer 9.
  EXPECT_EQ(one.Version, 5);
  EXPECT_EQ(one.BranchVersion, 0);
  EXPECT_EQ(one.NewPlayer, 9) << "a missing field keeps what was there";
  WriteFile(Path("m.txt"), "5\t1\t0\t0\n1\t1\t3\tm\tn/a\t0\t0\n");
  one.Load(Path("m.txt"), false);
  // Seven fields end before the change hash, which must then be absent, not an empty string.
  EXPECT_FALSE(one.Find("n/a")->m_hashCode.has_value());
}

TEST_F(VersionBaseTest, OnlyAnEndingOfExactlyBytesSelectsTheEncipheredForm) {
  VersionBase written;
  written.Version = 2;
  // The comparison is case-sensitive: "list.Bytes" gets the text form, "list.bytes" the enciphered
  // one.
  ASSERT_TRUE(written.MakeVersion(Path("list.Bytes")));
  EXPECT_EQ(ReadFile(Path("list.Bytes")), "2\t0\t0\t0\n") << "an empty map writes its header alone";
  ASSERT_TRUE(written.MakeVersion(Path("list.bytes")));
  EXPECT_NE(ReadFile(Path("list.bytes")).substr(0, 2), "2\t");
  testing_support::ConsoleCapture console;
  WriteFile(Path("junk.bytes"), std::string(64, 'j'));
  VersionBase read;
  // Load still answers true for an undecipherable body, so a caller can't tell it from an empty
  // manifest by the result alone.
  EXPECT_TRUE(read.Load(Path("junk.bytes"), false));
  EXPECT_EQ(read.GetResCount(), 0) << "a body that does not decipher leaves the manifest empty";
}

TEST_F(VersionBaseTest, TheJournalKeepsTheLastLineOfANameAndIgnoresMalformedLines) {
  VersionMd5Base journal(dir_.path().string() + "/jr/");
  EXPECT_TRUE(fs::is_directory(dir_ / "jr"));
  // The second line for a/b.bundle replaces "x" with "y", and the line of three fields is dropped
  // when the journal is read.
  for (const std::string line : {"a/b.bundle\tx", "a/b.bundle\ty", "three\tfields\there", "c.bundle\tz"}) {
    ASSERT_TRUE(journal.WriterBundleMd5Info(line));
  }
  ASSERT_TRUE(journal.ReaderBundleMd5Info());
  EXPECT_EQ(journal.Md5sForScripts(), (std::map<std::string, std::string>{{"a/b.bundle", "y"}, {"c.bundle", "z"}}));
  fs::remove(journal.path());
  ASSERT_TRUE(journal.ReaderBundleMd5Info());
  EXPECT_EQ(journal.GetResFileVersionMd5Infos().size(), 2u) << "a deleted journal keeps what was read";
}

}  // namespace

namespace {

TEST_F(VersionBaseTest, OnlyAWholeManifestReadsWholeAndAByteOrderMarkIsSkipped) {
  // The entry sizes 10 and 20 add up to the 30 in the header. When the file is cut after the first
  // line, every remaining line is well formed and only that total shows the loss.
  const std::string a = "1\t1\t10\tmd5a\tnox/a.bundle\t0\t0\tha\n";
  const std::string b = "1\t1\t20\tmd5b\tnox/b.bundle\t0\t0\thb\n";
  const std::string whole = "3\t1\t30\t0\n" + a + b;
  struct Case {
    const char* name;
    std::string text;
    bool whole;
    int32_t entries;
  };
  const Case cases[] = {
      {"whole", whole, true, 2},
      {"with a byte-order mark", "\xEF\xBB\xBF" + whole, true, 2},
      {"cut inside a line", whole.substr(0, whole.size() - 10), false, 2},
      {"cut at a line's end", "3\t1\t30\t0\n" + a, false, 1},
      {"last line break missing", whole.substr(0, whole.size() - 1), false, 2},
      {"a short line", "3\t1\t30\t0\n" + a + "1\t1\t20\n" + b, false, 2},
  };
  for (const Case& c : cases) {
    WriteFile(Path("m.txt"), c.text);
    VersionBase m;
    EXPECT_TRUE(m.Load(Path("m.txt"), false)) << c.name;
    EXPECT_EQ(m.read_whole(), c.whole) << c.name;
    EXPECT_EQ(m.Version, 3) << c.name;
    EXPECT_EQ(m.GetResCount(), c.entries) << c.name;
  }
}

}  // namespace
