/*
 * Tests the lookup tables built from a game list asset: names, number lists, the id order and the
 * default id. MakeList turns short JSON into a loaded asset, GameInfoListToMap copies it into the
 * shared GameConfigInfo instance, and the getters are read after that. The last test skips the
 * tables and checks that the asset loader itself refuses fields of the wrong kind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/config/game_config_info.h"
#include "platform/assets/asset_file.h"
#include "support/console_capture.h"

namespace {

// Through the asset loader, as the list ships.
std::shared_ptr<GameInfoConfig> MakeList(const char* json) {
  engine::AssetTypes::Register<GameInfoConfig>();
  // Parsing and dumping again strips blanks and line breaks, so the text surely starts with '{'
  // and position 1 is right behind it. The inserted piece ends in a comma, so the JSON passed in
  // must have at least one field: {"iGameId":1} becomes {"type":"GameInfoConfig","iGameId":1}.
  std::string body = nlohmann::json::parse(json).dump();
  body.insert(1, R"("type":"GameInfoConfig",)");
  auto asset = engine::AssetCast<GameInfoConfig>(engine::LoadAssetFromBytes(
      "nox/res/gameconfig_dir.asset", {reinterpret_cast<const uint8_t*>(body.data()), body.size()}));
  EXPECT_TRUE(asset) << json;
  return asset;
}

// The instance is shared by the process, so it is destroyed after each test; otherwise ids from
// one list would still be there in the next.
class GameConfigInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { GameConfigInfo::Destroy(); }
  std::shared_ptr<GameConfigInfo> info = GameConfigInfo::Instance();
};

TEST_F(GameConfigInfoTest, FillsNamesPackagesAndIdsInListOrder) {
  auto list = MakeList(R"({"iGameId":46,"m_lstGames":[
      {"strGameName":"fishA","iGameId":46,"iGameSeq":[1,2]},
      {"strGameName":"fishB","iGameId":7,"iGameSeq":[3]}]})");
  info->GameInfoListToMap(list.get());
  EXPECT_EQ(info->GetDefaultID(), 46);
  EXPECT_EQ(info->GetGameNameByGameId(7), "fishB");
  // An unknown id yields the text "None", not an empty string.
  EXPECT_EQ(info->GetGameNameByGameId(8), "None");
  EXPECT_EQ(*info->GetResNumByGameId(46), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(info->GetLstGameId(), (std::vector<int32_t>{46, 7}));
}

TEST_F(GameConfigInfoTest, KnownIdGivesTheSameListUnknownIdAFreshOne) {
  auto list = MakeList(R"({"iGameId":1,"m_lstGames":[{"strGameName":"a","iGameId":1,"iGameSeq":[9]}]})");
  info->GameInfoListToMap(list.get());
  // These compare pointers, not contents. A known id hands out the very vector held by the list
  // asset, so a change made through one is seen through the other.
  EXPECT_EQ(info->GetResNumByGameId(1), info->GetResNumByGameId(1));
  EXPECT_EQ(info->GetResNumByGameId(1), list->m_lstGames[0].iGameSeq);
  auto a = info->GetResNumByGameId(5);
  auto b = info->GetResNumByGameId(5);
  EXPECT_TRUE(a->empty());
  // Two lookups of an unknown id give separate empty lists, so adding to one cannot leak into the
  // next answer.
  EXPECT_NE(a, b);
}

// The default counts only if its id is in the list: 99 is not, so 0 is read. A null list is
// ignored and the earlier entries stay.
TEST_F(GameConfigInfoTest, DefaultIdNotListedReadsZeroAndNoneChangesNothing) {
  auto list = MakeList(R"({"iGameId":99,"m_lstGames":[{"strGameName":"a","iGameId":1}]})");
  info->GameInfoListToMap(list.get());
  EXPECT_EQ(info->GetDefaultID(), 0);
  info->GameInfoListToMap(nullptr);
  EXPECT_EQ(info->GetGameNameByGameId(1), "a");
}

// A reference to the id list stays valid over a refill because the vector is emptied and filled
// again in place. The old id 1 is gone from the names as well.
TEST_F(GameConfigInfoTest, RefillKeepsTheIdListObject) {
  auto first = MakeList(R"({"m_lstGames":[{"strGameName":"a","iGameId":1}]})");
  auto second = MakeList(R"({"m_lstGames":[{"strGameName":"b","iGameId":2},{"strGameName":"c","iGameId":3}]})");
  info->GameInfoListToMap(first.get());
  std::vector<int32_t>* ids = &info->GetLstGameId();
  info->GameInfoListToMap(second.get());
  EXPECT_EQ(&info->GetLstGameId(), ids);
  EXPECT_EQ(*ids, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(info->GetGameNameByGameId(1), "None");
}

// The id is appended to the list before the repeat is noticed, which is why 1 appears twice. The
// first name is kept, the fill ends there, and id 3 is never reached, though what was filled
// before stays usable.
TEST_F(GameConfigInfoTest, RepeatedIdStopsTheFillAndIsReported) {
  testing_support::ConsoleCapture capture;
  auto list = MakeList(R"({"m_lstGames":[{"strGameName":"a","iGameId":1},
      {"strGameName":"b","iGameId":1},{"strGameName":"c","iGameId":3}]})");
  info->GameInfoListToMap(list.get());
  EXPECT_EQ(info->GetLstGameId(), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(info->GetGameNameByGameId(1), "a");
  EXPECT_EQ(info->GetGameNameByGameId(3), "None");
  EXPECT_EQ(capture.Count(engine::LogType::Error, "game id 1 is listed twice"), 1);
}

TEST(GameInfoConfig, FieldsOfTheWrongKindAreRefusedByName) {
  engine::AssetTypes::Register<GameInfoConfig>();
  struct Case {
    const char* json;
    const char* field;
  };
  // The type is written out because these go straight to the loader; MakeList would report the
  // failed load as a test failure. One wrong element deep in the list, such as 1.5 among whole
  // numbers, refuses the entire asset.
  for (const Case& c : {Case{R"({"type":"GameInfoConfig","iGameId":"x"})", "iGameId"},
                        Case{R"({"type":"GameInfoConfig","m_lstGames":{}})", "m_lstGames"},
                        Case{R"({"type":"GameInfoConfig","m_lstGames":[{"iGameSeq":[1.5]}]})", "iGameSeq"},
                        Case{R"({"type":"GameInfoConfig","m_lstGames":[{"strGameName":3}]})", "strGameName"}}) {
    testing_support::ConsoleCapture capture;
    std::string_view body = c.json;
    EXPECT_FALSE(engine::LoadAssetFromBytes("list.asset", {reinterpret_cast<const uint8_t*>(body.data()), body.size()}));
    EXPECT_EQ(capture.Count(engine::LogType::Error, c.field), 1) << c.json;
  }
}

}  // namespace
