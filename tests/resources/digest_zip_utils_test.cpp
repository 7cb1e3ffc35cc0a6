/*
 * Drives the stepwise unzip routine by hand and checks its callbacks, its log lines and the files
 * it leaves. Starting the routine does nothing; each MoveNext does a piece of the work and returns
 * false once the run has ended. A Recorder turns the callbacks into a list of texts, so their
 * order can be compared as a whole. The cases run from normal and empty archives through
 * unreadable ones to entries that would land outside the destination, and end with an archive made
 * by the system's zip command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/digest/zip_utils.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/run_command.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ZipFixtureEntry;

// Records the callbacks in order, e.g. "begin(3) progress(0) ... complete".
struct Recorder {
  std::vector<std::string> calls;
  // The callbacks keep a pointer to this recorder, so it must outlive the routine. The tests
  // declare the recorder first, which destroys it last.
  std::shared_ptr<ZipUtils::UnzipRoutine> Start(const fs::path& zip, const fs::path& dest) {
    return ZipUtils::UnzipAsync(
        zip.string(), dest.string(), [this](int n) { calls.push_back("begin(" + std::to_string(n) + ")"); },
        [this](int n) { calls.push_back("progress(" + std::to_string(n) + ")"); },
        [this] { calls.push_back("complete"); }, [this] { calls.push_back("failure"); });
  }
};

// Counts the calls to MoveNext, including the last one that returns false. The limit of 1000 makes
// a routine that never ends fail a check instead of hanging the test.
int StepToEnd(ZipUtils::UnzipRoutine& routine) {
  int steps = 0;
  while (steps < 1000) {
    ++steps;
    if (!routine.MoveNext()) break;
  }
  return steps;
}

using Calls = std::vector<std::string>;

TEST(ZipUtils, EntriesOnePerStepWithTheirCallbacks) {
  testing_support::TempDir dir;
  // The folder entry "a/" counts as an entry, which is why begin reports 3.
  testing_support::WriteZip(dir / "a.zip", {{"a/", ""}, {"a/x.txt", "inner"}, {"b.txt", "top"}});
  testing_support::ConsoleCapture capture;
  Recorder r;
  auto routine = r.Start(dir / "a.zip", dir / "out");
  EXPECT_TRUE(r.calls.empty()) << "nothing happens before the first step";
  EXPECT_TRUE(routine->MoveNext());
  // The first step reports zero progress twice, and no entry is reported as done until the next
  // step.
  EXPECT_EQ(r.calls, (Calls{"begin(3)", "progress(0)", "progress(0)"}));
  // Three more calls finish the run, the last returning false, so three entries take four steps in
  // all.
  EXPECT_EQ(StepToEnd(*routine), 3);
  EXPECT_EQ(r.calls, (Calls{"begin(3)", "progress(0)", "progress(0)", "progress(1)", "progress(2)", "progress(3)",
                            "complete"}));
  EXPECT_EQ(engine::AsText(testing_support::ReadFileBytes(dir / "out/a/x.txt")), "inner");
  EXPECT_EQ(engine::AsText(testing_support::ReadFileBytes(dir / "out/b.txt")), "top");
  // The three log lines share one tail: the archive path, a space and the destination.
  const std::string paths = (dir / "a.zip").string() + " " + (dir / "out").string();
  EXPECT_TRUE(capture.Contains("[UnzipAsync]----:" + paths));
  EXPECT_TRUE(capture.Contains("[UnzipAsync] begin:" + paths));
  EXPECT_TRUE(capture.Contains("[UnzipAsync] complete:" + paths));
  // A finished routine can be stepped again and keeps returning false.
  EXPECT_FALSE(routine->MoveNext());
}

TEST(ZipUtils, EmptyArchiveTakesOneStep) {
  testing_support::TempDir dir;
  // Tools write no file for an archive without entries: it is the bare
  // end-of-central-directory record.
  engine::Bytes record(22, 0);
  record[0] = 'P';
  record[1] = 'K';
  record[2] = 5;
  record[3] = 6;
  testing_support::WriteFileBytes(dir / "none.zip", record);
  Recorder r;
  auto routine = r.Start(dir / "none.zip", dir / "out");
  // With no entries to wait for, begin, both progress reports and complete all come in the first
  // call, which already returns false.
  EXPECT_EQ(StepToEnd(*routine), 1);
  EXPECT_EQ(r.calls, (Calls{"begin(0)", "progress(0)", "progress(0)", "complete"}));
}

TEST(ZipUtils, MissingOrDamagedArchiveEndsWithoutCallbacks) {
  testing_support::TempDir dir;
  testing_support::WriteFileBytes(dir / "junk.zip", testing_support::SampleBytes(300));
  for (const char* name : {"missing.zip", "junk.zip"}) {
    testing_support::ConsoleCapture capture;
    Recorder r;
    auto routine = r.Start(dir / name, dir / "out");
    // An archive that cannot be opened calls neither begin nor failure. A caller has to look at
    // Error() after the routine ends, since no callback tells it.
    EXPECT_FALSE(routine->MoveNext()) << name;
    EXPECT_TRUE(r.calls.empty()) << name;
    EXPECT_FALSE(routine->Error().empty());
    EXPECT_EQ(capture.Count(engine::LogType::Log, "[UnzipAsync]----:"), 1);
    // The "----" line is logged before the archive is opened and the "begin" line only after, so
    // just the first appears.
    EXPECT_EQ(capture.Count(engine::LogType::Log, "[UnzipAsync] begin:"), 0);
    EXPECT_EQ(capture.Count(engine::LogType::Error, "cannot open the archive"), 1);
  }
  // The destination is created only after the archive has opened.
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ZipUtils, HostileEntriesAreRefusedThroughTheFailurePath) {
  // Each case pairs an entry with a word its error message must contain. The true in the last case
  // makes the entry a symbolic link whose content, "/etc", is its target.
  const std::pair<ZipFixtureEntry, const char*> cases[] = {
      {{"../escape.txt", "x", false}, "\"..\""},
      {{"a/../../escape.txt", "x", false}, "\"..\""},
      {{"/tmp/absolute.txt", "x", false}, "absolute"},
      {{"a\\..\\escape.txt", "x", false}, "backslash"},
      {{"C:/escape.txt", "x", false}, "drive"},
      {{"link", "/etc", true}, "link"},
  };
  for (const auto& [entry, reason] : cases) {
    testing_support::TempDir dir;
    // The refused entry stands between two ordinary ones, to show what happens to entries before
    // and after it.
    testing_support::WriteZip(dir / "bad.zip", {{"first.txt", "ok", false}, entry, {"last.txt", "never", false}});
    testing_support::ConsoleCapture capture;
    Recorder r;
    auto routine = r.Start(dir / "bad.zip", dir / "out");
    StepToEnd(*routine);
    // The failure comes before progress(1) is reported, although first.txt has already been
    // written. It takes the place of complete.
    EXPECT_EQ(r.calls, (Calls{"begin(3)", "progress(0)", "progress(0)", "failure"})) << entry.name;
    EXPECT_TRUE(capture.Contains("[UnzipAsync] failure:")) << entry.name;
    EXPECT_EQ(capture.Count(engine::LogType::Error, reason), 1) << entry.name;
    // Extraction stops at the refused entry: earlier files stay in place and later ones are not
    // written.
    EXPECT_TRUE(fs::exists(dir / "out/first.txt"));
    EXPECT_FALSE(fs::exists(dir / "out/last.txt"));
    // This is where "../escape.txt" would land: "out/../escape.txt" is a file beside the out
    // folder.
    EXPECT_FALSE(fs::exists(dir / "escape.txt"));
    EXPECT_FALSE(fs::exists(dir / "out/link"));
  }
}

TEST(ZipUtils, ALinkAlreadyInTheDestinationDoesNotCarryEntriesOut) {
  testing_support::TempDir dir;
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "elsewhere");
  // The entry name "via/x.txt" has nothing wrong in its text. Only this link on disk would lead
  // the write into the elsewhere folder, so checking names alone would not catch it.
  fs::create_directory_symlink(dir / "elsewhere", dir / "out/via");
  testing_support::WriteZip(dir / "a.zip", {{"via/x.txt", "x", false}});
  Recorder r;
  auto routine = r.Start(dir / "a.zip", dir / "out");
  StepToEnd(*routine);
  EXPECT_EQ(r.calls.back(), "failure");
  EXPECT_FALSE(fs::exists(dir / "elsewhere/x.txt"));
}

TEST(ZipUtils, ArchivesOfTheStandardToolExtractWithTheSameBytes) {
  testing_support::TempDir dir;
  const auto big = testing_support::SampleBytes(3u << 20, 4);
  testing_support::WriteFileBytes(dir / "src/big.bin", big);
  testing_support::WriteFileBytes(dir / "src/deep/er/small.txt", engine::ToBytes("small"));
  testing_support::WriteFileBytes(dir / "src/empty.txt", {});
  // Changing into src first makes the entry names relative to it. The archive is written one level
  // up, so it does not become part of the folder being packed.
  const auto made = testing_support::RunCommand("cd " + testing_support::ShellQuote((dir / "src").string()) +
                                                " && zip -q -r ../tool.zip .");
  ASSERT_EQ(made.status, 0);
  // An existing file is replaced.
  testing_support::WriteFileBytes(dir / "out/big.bin", engine::ToBytes("old"));
  Recorder r;
  auto routine = r.Start(dir / "tool.zip", dir / "out");
  StepToEnd(*routine);
  // An ASSERT, because comparing the files below means little if the run did not complete.
  ASSERT_EQ(r.calls.back(), "complete");
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "out/big.bin"), big);
  EXPECT_EQ(engine::AsText(testing_support::ReadFileBytes(dir / "out/deep/er/small.txt")), "small");
  EXPECT_TRUE(testing_support::ReadFileBytes(dir / "out/empty.txt").empty());
  for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << "no temporary file is left: " << e.path();
}

}  // namespace
