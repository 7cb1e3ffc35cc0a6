/*
 * Checks text conversion between traditional and simplified Chinese and the choice of the language
 * that decides it. The fixture writes a small pair table and resets the static state, then a test
 * ships a configuration, saves a preference or takes manual control and reads the result through
 * the static methods of LocalizeUtil. A manual language outranks the saved preference, which
 * outranks the configuration. As all of this state is static, it has to be cleared around each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/lua/lua_env.h"
#include "platform/prefs/prefs.h"
#include "resources/config/resource_loader_config.h"
#include "support/app_package.h"
#include "support/console_capture.h"
#include "ui/text/localize_util.h"
#include "ui/ui_bindings.h"

namespace {

using GameEngine::LocalizeUtil;
using testing_support::ConsoleCapture;

// Traditional first, then simplified: 發/发 and 髮/发 share one simplified
// character; 國/国 and 語/语 are plain pairs; the last unit has no partner.
constexpr const char* kPairs = "發发髮发國国語语X";

// Gives each test an app package with the small pair table and a language state that nothing has
// touched yet.
class Localize : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    ResourceLoaderConfig::Reset();
    LocalizeUtil::Reset();
    Write("languageCT.txt", kPairs);
  }
  // The saved preferences and both static caches would otherwise carry one test's language into
  // the next. The base fixture is taken down last, after everything that was set up on top of it.
  void TearDown() override {
    LocalizeUtil::Reset();
    engine::Prefs::DeleteAll();
    engine::Prefs::Close();
    ResourceLoaderConfig::Reset();
    AppPackageTest::TearDown();
  }
  // Replaces any configuration shipped earlier in the same test. The temporary stream closes at
  // the end of its statement, so the file is complete when the method returns.
  void ShipAppConfig(const std::string& json) const {
    const std::filesystem::path shipped = ResourceLoaderConfig::StreamingSrcPath();
    std::filesystem::create_directories(shipped);
    std::ofstream(shipped / "AppConfig.json", std::ios::binary) << json;
  }
};

TEST_F(Localize, ConvertsCharacterByCharacterAndLeavesEverythingElse) {
  const struct {
    const char* text;
    const char* traditional;
    const char* simplified;
  } cases[] = {
      {"", "", ""},
      {"国语", "國語", "国语"},
      {"國語", "國語", "国语"},
      // The first pair for a simplified character wins; both traditional ones map back.
      {"发", "發", "发"},
      {"髮發", "髮發", "发发"},
      {"Lv.9 国 😀!", "Lv.9 國 😀!", "Lv.9 国 😀!"},
      // The unpaired last unit of the table maps nothing.
      {"X", "X", "X"},
  };
  // Each text goes through both directions. Text already in the wanted form has to come back
  // unchanged, as with 國語 to traditional, and so do Latin letters, digits and the four-byte emoji.
  for (const auto& c : cases) {
    EXPECT_EQ(LocalizeUtil::ToTraditionalChinese(c.text), c.traditional) << c.text;
    EXPECT_EQ(LocalizeUtil::ToSimpifiedChinese(c.text), c.simplified) << c.text;
  }
}

TEST_F(Localize, KeepsBytesThatAreNoCharacter) {
  // The byte 0xff cannot occur in UTF-8, and 0xe5 is the first of the three bytes of 国, cut off by
  // the end of the string. Both must survive while the valid character before them is converted.
  const std::string broken = std::string("国\xff") + "\xe5";
  EXPECT_EQ(LocalizeUtil::ToTraditionalChinese(broken), std::string("國\xff") + "\xe5");
}

TEST_F(Localize, AddedPairsReplaceMappingsInBothDirections) {
  // Unlike repeats within the table, where the first pair wins, added pairs override: 发 now gives
  // 髮 instead of 發. The table's other mappings stay, so 國 still turns into 国.
  LocalizeUtil::SetToLauguage("髮发囯国");
  EXPECT_EQ(LocalizeUtil::ToTraditionalChinese("发国"), "髮囯");
  EXPECT_EQ(LocalizeUtil::ToSimpifiedChinese("髮囯國"), "发国国");
}

TEST_F(Localize, TheSavedChoiceComesFirstThenTheAppConfiguration) {
  // The value may be a string, and 0 reads as language 1, simplified.
  ShipAppConfig(R"({"Language": "0"})");
  EXPECT_EQ(LocalizeUtil::language(), 1);
  EXPECT_TRUE(LocalizeUtil::IsChineseSimplified());
  EXPECT_EQ(LocalizeUtil::ToLanguageString("國"), "国");

  // A saved choice counts at the next read, without a restart.
  engine::Prefs::SetInt(LocalizeUtil::kLanguagePref, 2);
  EXPECT_EQ(LocalizeUtil::language(), 2);
  EXPECT_TRUE(LocalizeUtil::IsChineseTraditional());
  EXPECT_EQ(LocalizeUtil::ToLanguageString("国语"), "國語");

  // Any other value is a language that converts nothing.
  engine::Prefs::SetInt(LocalizeUtil::kLanguagePref, 3);
  EXPECT_EQ(LocalizeUtil::ToLanguageString("国語"), "国語");
  EXPECT_FALSE(LocalizeUtil::IsChineseSimplified());
  EXPECT_FALSE(LocalizeUtil::IsChineseTraditional());
}

TEST_F(Localize, AMissingOrUnreadableLanguageConvertsNothingAndIsAskedAgain) {
  // Three ways to have no language: the key is absent, the value is not a number, and the file is
  // not valid JSON. Each has to give -1.
  const char* const configs[] = {R"({"Other": 1})", R"({"Language": "zh"})", "{not json"};
  for (const char* config : configs) {
    LocalizeUtil::Reset();
    ShipAppConfig(config);
    ConsoleCapture console;
    EXPECT_EQ(LocalizeUtil::InnerLanguage(), -1) << config;
    EXPECT_EQ(LocalizeUtil::ToLanguageString("国國"), "国國") << config;
    EXPECT_FALSE(LocalizeUtil::IsChineseSimplified()) << config;
    EXPECT_FALSE(LocalizeUtil::IsChineseTraditional()) << config;
  }
  // Not cached: a configuration that appears later is read.
  ShipAppConfig(R"({"Language": 2})");
  EXPECT_EQ(LocalizeUtil::InnerLanguage(), 2);
  // A language that was read successfully is kept, so the later file does not change it until a
  // reset.
  ShipAppConfig(R"({"Language": 1})");
  EXPECT_EQ(LocalizeUtil::InnerLanguage(), 2);
}

TEST_F(Localize, AManualLanguageHoldsUntilTheControlIsReleased) {
  ShipAppConfig(R"({"Language": 1})");
  LocalizeUtil::set_language(2);
  EXPECT_EQ(LocalizeUtil::language(), 1) << "a write counts only under manual control";

  LocalizeUtil::set_IsManualControl(true);
  LocalizeUtil::set_language(2);
  // While control is manual, a saved preference must not win over the language that was set.
  engine::Prefs::SetInt(LocalizeUtil::kLanguagePref, 1);
  EXPECT_EQ(LocalizeUtil::language(), 2);
  EXPECT_EQ(LocalizeUtil::ToLanguageString("国"), "國");

  // Releasing control drops the manual 2; the preference and the configuration both say 1.
  LocalizeUtil::set_IsManualControl(false);
  EXPECT_EQ(LocalizeUtil::language(), 1);
}

TEST_F(Localize, FontNamesMatchExactly) {
  const struct {
    const char* name;
    bool converted;
  } cases[] = {{"Arial", true}, {"arial", false}, {"W220_xi", true}, {"FZBWKSJW", true}, {"W220", false}, {"", false}};
  // Case matters, and a mere beginning of a listed name, such as W220, does not count.
  for (const auto& c : cases) EXPECT_EQ(LocalizeUtil::IsCovertFontByFontName(c.name), c.converted) << c.name;
}

TEST_F(Localize, WithoutTheTableTextsPassUnchanged) {
  std::filesystem::remove(dir_ / "app/builtin/languageCT.txt");
  // Makes the next conversion look for the table again, now that the file is gone.
  LocalizeUtil::Reset();
  ConsoleCapture console;
  EXPECT_EQ(LocalizeUtil::ToTraditionalChinese("国"), "国");
  EXPECT_TRUE(console.Count(engine::LogType::Error, "languageCT") == 1);
}

TEST_F(Localize, FromTheScripts) {
  ShipAppConfig(R"({"Language": 1})");
  // The classes are bound before the Lua environment is created, so the script can reach them.
  BindUiClasses();
  engine::lua::LuaEnv env;
  // The fifth value is converted and stored before manual control is released; afterwards the
  // configured language 1 would leave 发 as it is.
  const auto result = env.DoString(R"(
    local L = GameEngine.LocalizeUtil
    local out = { L.language, L.InnerLanguage, L.ToTraditionalChinese("国语"), L.IsCovertFontByFontName("Arial") }
    L.IsManualControl = true
    L.language = GameEngine.LanguageType.ChineseTraditional
    out[#out + 1] = L.ToLanguageString("发")
    L.IsManualControl = false
    return table.unpack(out)
  )");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), 5u);
  EXPECT_EQ((*result)[0].AsInteger(), 1);
  EXPECT_EQ((*result)[1].AsInteger(), 1);
  EXPECT_EQ((*result)[2].AsString(), "國語");
  EXPECT_EQ((*result)[3].AsBool(), true);
  EXPECT_EQ((*result)[4].AsString(), "發");
}

#ifdef NOX_LANGUAGE_TABLE
// The table the build makes for the app from the system's character dictionaries.
TEST_F(Localize, TheBuiltTableConvertsCommonTexts) {
  std::ifstream in(NOX_LANGUAGE_TABLE, std::ios::binary);
  ASSERT_TRUE(in) << NOX_LANGUAGE_TABLE;
  // Overwrites the small table from SetUp, and the reset below makes sure the new one is used.
  Write("languageCT.txt", std::string(std::istreambuf_iterator<char>(in), {}));
  LocalizeUtil::Reset();
  const struct {
    const char* simplified;
    const char* traditional;
  } cases[] = {
      {"欢迎来到深海捕鱼", "歡迎來到深海捕魚"},
      {"金币不足，请充值", "金幣不足，請充值"},
      {"设置语言", "設置語言"},
      {"每日签到，签名", "每日簽到，簽名"},
      {"时钟响了", "時鐘響了"},
      // One character, one counterpart: 表 keeps its common form.
      {"钟表和表格", "鐘表和表格"},
  };
  // Each text must survive both directions, so the samples only use characters whose pairs are
  // unique enough to map back.
  for (const auto& c : cases) {
    EXPECT_EQ(LocalizeUtil::ToTraditionalChinese(c.simplified), c.traditional);
    EXPECT_EQ(LocalizeUtil::ToSimpifiedChinese(c.traditional), c.simplified);
  }
}
#endif

}  // namespace
