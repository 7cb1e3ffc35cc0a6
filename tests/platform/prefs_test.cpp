/*
 * Exercises the Prefs key-value store: its three kinds of value, its defaults and deletions, and
 * what reaches the disk when the store is saved, closed, moved or dropped by a dying process. Each
 * test gets a fresh temporary folder, configured as the data folder before its body runs. Closing
 * the store and then reading a key opens it again from the file, which is how the tests tell saved
 * values from those held in memory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/app_paths.h"
#include "platform/prefs/prefs.h"
#include "support/console_capture.h"
#include "support/temp_dir.h"

namespace {

using engine::AppPaths;
using engine::Prefs;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseDataFolder("data"); }
  void TearDown() override {
    // The store is closed while its folder is still configured and on disk; dir_ is destroyed
    // after TearDown.
    Prefs::Close();
    AppPaths::Reset();
  }
  void UseDataFolder(const char* name) {
    fs::create_directories(dir_ / "app/builtin");
    ASSERT_TRUE(AppPaths::Configure(dir_ / "app", dir_ / name));
  }
  fs::path StoreFile() const { return fs::path(AppPaths::persistentFolder()) / Prefs::kFileName; }

  testing_support::TempDir dir_;
};

TEST_F(PrefsTest, ValuesOfEachKindSurviveReopeningTheStore) {
  // The explicit length carries the string past its null byte; built from the bare literal it
  // would end at "nul".
  const std::string odd("nul\0inside \xe4\xb8\xad", 13);
  // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int
  // before it is negated.
  Prefs::SetInt("ResVersion", -2147483647 - 1);
  Prefs::SetFloat("volume", 0.1f);
  Prefs::SetString("name", odd);
  Prefs::SetString("empty", "");
  Prefs::SetInt("gone", 5);
  Prefs::DeleteKey("gone");
  EXPECT_EQ(Prefs::GetInt("ResVersion"), -2147483647 - 1);  // readable before any Save
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();

  EXPECT_EQ(Prefs::GetInt("ResVersion"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetString("name"), odd);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // An empty string is a stored value, so the fallback is not used.
  EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("gone", 9), 9);
}

TEST_F(PrefsTest, DefaultsAnswerMissingKeysAndKeysOfAnotherKind) {
  Prefs::SetInt("i", 3);
  Prefs::SetString("s", "text");
  struct Case {
    const char* key;
    int as_int;
    float as_float;
    const char* as_string;
  };
  // Kinds are not converted: "i" holds 3, yet reading it as a float gives the default -1.
  const Case cases[] = {
      {"i", 3, -1.0f, "def"},
      {"s", -1, -1.0f, "text"},
      {"missing", -1, -1.0f, "def"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.as_int) << c.key;
    EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.as_float) << c.key;
    EXPECT_EQ(Prefs::GetString(c.key, "def"), c.as_string) << c.key;
  }
  EXPECT_EQ(Prefs::GetInt("missing"), 0);
  EXPECT_EQ(Prefs::GetString("missing"), "");
}

TEST_F(PrefsTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  ASSERT_TRUE(Prefs::Save());
  Prefs::DeleteAll();
  Prefs::SetInt("c", 3);
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::Close();  // closing saves
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST_F(PrefsTest, AProcessThatDiesLosesOnlyWhatItHadNotSaved) {
  // The parent makes no Prefs call before the fork, so its reads further down open the store after
  // the child has died.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Prefs::SetInt("ResVersion", 7);
    Prefs::SetString("Language_ID", "saved");
    const bool saved = Prefs::Save();
    Prefs::SetInt("ResVersion", 8);
    Prefs::SetInt("unsaved", 1);
    // _exit runs no static destructors or exit handlers, so nothing gets a late chance to save the
    // 8.
    _exit(saved ? 0 : 1);  // dies without closing the store
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(Prefs::GetInt("ResVersion"), 7);
  EXPECT_EQ(Prefs::GetString("Language_ID"), "saved");
  EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, MovingThePersistentFolderSavesTheOldStoreAndOpensTheNewOne) {
  Prefs::SetInt("where", 1);
  UseDataFolder("other");
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetInt("where", 2);
  UseDataFolder("data");
  EXPECT_EQ(Prefs::GetInt("where"), 1);
}

TEST_F(PrefsTest, ADamagedFileIsLeftAloneAndValuesStayInMemory) {
  const std::string garbage(4096, 'x');
  // The garbage is in place before the first Prefs call, so the store meets it on opening.
  std::ofstream(StoreFile(), std::ios::binary) << garbage;
  testing_support::ConsoleCapture capture;

  Prefs::SetInt("k", 1);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_GE(capture.Count(engine::LogType::Error, "prefs.db"), 1);
  std::ostringstream now;
  now << std::ifstream(StoreFile(), std::ios::binary).rdbuf();
  EXPECT_EQ(now.str(), garbage);
}

}  // namespace
