// JSONTestSuite over every reader of JSON text from outside: the scripts'
// "rapidjson" module, the app package's app.json and the asset files. Every
// y_ file is accepted (and the module's answer encodes back to the same
// value), every n_ file is refused with a message, no i_ file crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/app_manifest.h"
#include "platform/assets/asset_file.h"
#include "platform/lua/lua_env.h"
#include "platform/text/json_text.h"
#include "support/conformance_data.h"
#include "support/console_capture.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ConformanceFiles;
using testing_support::ReadFileText;

// Locates the suite and hands its files to the tests, which put the same files through different
// readers.
class JsonSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dir = testing_support::ConformanceDir("JSONTestSuite/test_parsing");
    // Skipping in SetUp keeps the test body from running, so a test that does run can rely on dir_
    // being set.
    if (!dir) GTEST_SKIP() << "shared/testdata/conformance/JSONTestSuite is not beside the source tree";
    dir_ = *dir;
    // Without these minimum counts, an empty or half-copied directory would let the loops pass
    // with little or nothing checked.
    ASSERT_GT(ConformanceFiles(dir_, "y_").size(), 90u);
    ASSERT_GT(ConformanceFiles(dir_, "n_").size(), 180u);
  }
  // Each file of the suite with what it expects: 'y', 'n' or 'i'.
  std::vector<std::pair<fs::path, char>> Cases() const {
    std::vector<std::pair<fs::path, char>> cases;
    // The empty prefix selects the whole suite, and the first letter of the file name is the
    // expectation.
    for (const auto& file : ConformanceFiles(dir_, "")) cases.emplace_back(file, file.filename().string()[0]);
    return cases;
  }
  fs::path dir_;
};

TEST_F(JsonSuite, TheScriptModuleAcceptsRoundTripsAndRefuses) {
  engine::lua::LuaEnv env;
  for (const auto& [file, expect] : Cases()) {
    const std::string text = ReadFileText(file);
    ASSERT_TRUE(env.SetGlobal("text", text));
    // Both branches return two values, so the count can be checked even for i_ files. A nil value
    // means refusal, so a top-level JSON null must decode to something other than nil to count as
    // accepted.
    const auto results = env.DoString(R"(
      local json = require("rapidjson")
      local value, err = json.decode(text)
      if value == nil then return false, err end
      return true, json.encode(value))");
    ASSERT_TRUE(results && results->size() == 2) << file;
    const bool accepted = results->at(0).AsBool();
    const std::string& answer = results->at(1).AsString();
    if (expect == 'y') {
      ASSERT_TRUE(accepted) << file << ": " << answer;
      // Parsed values are compared rather than texts, because encoding may change spacing, key
      // order or the spelling of numbers.
      EXPECT_EQ(nlohmann::json::parse(answer), nlohmann::json::parse(text)) << file << " came back as " << answer;
    } else if (expect == 'n') {
      EXPECT_FALSE(accepted) << file << " was taken as " << answer;
      EXPECT_FALSE(answer.empty()) << file;
    }
  }
}

TEST_F(JsonSuite, TheAppManifestReaderAcceptsAndRefuses) {
  testing_support::TempDir app;
  for (const auto& [file, expect] : Cases()) {
    // Each file replaces the one before under the manifest's own name, so Read meets it as the
    // app's manifest.
    fs::copy_file(file, app.path() / engine::AppManifest::kFileName, fs::copy_options::overwrite_existing);
    std::string error;
    testing_support::ConsoleCapture capture;
    (void)engine::AppManifest::Read(app.path(), &error);
    // A valid document can still be a poor manifest, for example a bare array, so other errors are
    // allowed and only the syntax message is ruled out.
    if (expect == 'y') {
      EXPECT_EQ(error.find("not valid JSON"), std::string::npos) << file << ": " << error;
    }
    if (expect == 'n') {
      EXPECT_NE(error.find("not valid JSON"), std::string::npos) << file << ": " << error;
    }
    if (expect != 'i') {
      EXPECT_LE(capture.Count(engine::LogType::Error), 1) << file;
    }
  }
}

TEST_F(JsonSuite, TheAssetReaderAcceptsAndRefuses) {
  for (const auto& [file, expect] : Cases()) {
    const std::vector<std::uint8_t> bytes = testing_support::ReadFileBytes(file);
    testing_support::ConsoleCapture capture;
    const auto asset = engine::LoadAssetFromBytes("suite.asset", bytes, {});
    // Even valid files yield no asset, so the result cannot tell acceptance from refusal. The
    // wording of the single logged error does.
    EXPECT_EQ(asset, nullptr) << file << " holds no asset type";
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1) << file;
    if (expect == 'y') {
      EXPECT_FALSE(capture.Contains("not valid JSON")) << file;
    }
    if (expect == 'n') {
      EXPECT_EQ(capture.Count(engine::LogType::Error, "not valid JSON"), 1) << file;
    }
  }
}

// What the suite leaves open is fixed here: NUL ends nothing, nesting is bounded.
TEST(JsonText, NulBytesAndDeepNestingAreRefusedBeforeParsing) {
  using engine::TryParseJsonText;
  std::string error;
  // The length 11 is given explicitly because a plain C string would end at the NUL and leave
  // "123", which is valid JSON.
  EXPECT_FALSE(TryParseJsonText(std::string("123\0garbage", 11), &error));
  EXPECT_NE(error.find("NUL"), std::string::npos) << error;
  EXPECT_FALSE(TryParseJsonText(std::string("\"a\0b\"", 5), &error));
  // Builds depth opening brackets followed by as many closing ones, which is valid JSON, so only
  // the depth can cause a refusal. The limit itself is still accepted, and one level more is not.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(TryParseJsonText(nested(engine::kMaxJsonDepth), &error)) << error;
  EXPECT_FALSE(TryParseJsonText(nested(engine::kMaxJsonDepth + 1), &error));
  EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
  // The braces are never closed. A parser that recursed once for each could run out of stack, so
  // this has to come back as an ordinary refusal.
  EXPECT_FALSE(TryParseJsonText(std::string(100000, '{'), &error));
  // Brackets inside strings, escaped quotes included, are not nesting.
  const std::string quoted = "[\"" + std::string(2000, '[') + "\\\"" + std::string(2000, '{') + "\"]";
  // The text is an array holding one string. A scan that took the escaped quote for the end of the
  // string would count the 2000 braces after it as nesting.
  EXPECT_TRUE(TryParseJsonText(quoted, &error)) << error;
}

}  // namespace
