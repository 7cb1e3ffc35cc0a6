// Bad input on the main road: each case damages one thing of a fresh demo
// package or of its launch arguments. The app logs a clear error about that
// thing, never crashes, and either goes on to the game or stays in the stage
// that failed, running its frames to the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/demo_client.h"

namespace {

namespace fs = std::filesystem;
using e2e::ClientRun;
using e2e::DemoPackage;

void FlipBytes(const fs::path& file) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
  f.write("\x5a\xa5\x5a\xa5\x5a\xa5\x5a\xa5", 8);
}

void CutShort(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2 + 1); }

struct BadInput {
  const char* name;
  std::function<void(const DemoPackage&)> damage;
  std::string launchArg;
  // Every error line names one of these; the first is required.
  std::vector<std::string> about;
  // Whether the game's per-frame hook still runs.
  bool gameRuns;
  // A line that shows how the app went on ("" for none).
  std::string then = "";
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

const std::string kFishing = R"({"GameID":46,"GameName":"fishing"})";

std::vector<BadInput> Cases() {
  return {
      {"WrongCipherKey",
       [](const DemoPackage& p) {
         e2e::Pack({"encrypt", "--key", "a key this build never uses", "--no-header",
                    std::string(NOX_SOURCE_DIR) + "/examples/demo/launch.lua", p.builtin("launch.bytes").string()});
       },
       e2e::AppConfigArg(kFishing), {"launch"}, false},
      {"StartupScriptBytesFlipped", [](const DemoPackage& p) { FlipBytes(p.builtin("launch.bytes")); },
       e2e::AppConfigArg(kFishing), {"launch"}, false},
      {"StartupScriptCutShort", [](const DemoPackage& p) { CutShort(p.builtin("launch.bytes")); },
       e2e::AppConfigArg(kFishing), {"launch"}, false},
      {"MissingGameMain", [](const DemoPackage& p) { fs::remove(p.shipped("nox/config.bytes")); },
       e2e::AppConfigArg(kFishing), {"nox.main", "nox/config.bytes"}, false},
      {"LuaErrorInMain", [](const DemoPackage&) {},
       e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing","Demo":{"failInMain":true}})"),
       {"main was asked to fail"}, false},
      {"DamagedCatalogue", [](const DemoPackage& p) { FlipBytes(p.shipped("fishing/assetbundle_map.bytes")); },
       e2e::AppConfigArg(kFishing), {"assetbundle_map.bytes"}, true, "game: no treasure in the bundles of fishing"},
      // Without a usable launch text the game starts with the list's default game.
      {"AppConfigNotBase64", [](const DemoPackage&) {}, "AppConfig:%%not*base64%%", {"Base64"},
       true, "launch: game 46 (fishing)"},
      {"AppConfigNotJson", [](const DemoPackage&) {}, e2e::AppConfigArg(R"({"GameID":7, GameName: reef})"),
       {"not a JSON object"}, true, "launch: game 46 (fishing)"},
  };
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, LogsOneClearErrorAndKeepsRunning) {
  const BadInput& c = GetParam();
  DemoPackage package;
  c.damage(package);
  const ClientRun run = package.Run({c.launchArg}, 40);

  EXPECT_EQ(run.status, 0) << run.Text();
  const auto errors = run.Errors();
  ASSERT_FALSE(errors.empty()) << run.Text();
  bool named = false;
  for (const auto& line : errors) {
    bool about = false;
    for (const auto& what : c.about) about = about || line.find(what) != std::string::npos;
    EXPECT_TRUE(about) << "an error about something else: " << line << "\n" << run.Text();
    named = named || line.find(c.about.front()) != std::string::npos;
  }
  EXPECT_TRUE(named) << run.Text();
  EXPECT_EQ(run.Find("game: OnLuaUpdate frame 1 ") != ClientRun::npos, c.gameRuns) << run.Text();
  if (!c.then.empty()) {
    EXPECT_NE(run.Find(c.then), ClientRun::npos) << run.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
