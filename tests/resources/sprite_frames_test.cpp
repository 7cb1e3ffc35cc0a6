/*
 * Checks the tables ResourceLoader keeps for sprite atlases: the sprites by name, the names each
 * atlas supplied, and how often an atlas was added. The tests add and remove two small atlases,
 * then compare GetSprite, the tables and the open bundles. An atlas holds its bundle open once
 * however often it is added, and the add count decides when a removal takes effect. The tables are
 * static and outlive a test unless they are cleared.
 */
#include "platform/assets/texture2d.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

// Encodes a real picture, so that the bundle content can be decoded like any other PNG. Just the
// size matters to these tests; no pixel is set.
std::string Png(int w, int h) {
  engine::Texture2D t(w, h);
  const auto bytes = t.EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

// The rectangle starts at y 0 and is 4 high, the full height of both atlases; x 4 with w 4 is the
// right half of the 8 pixel wide atlas A. The texture name goes into the JSON unescaped, so it
// must not contain quotes or backslashes.
std::string SpriteJson(const char* texture, int x, int w) {
  return std::string(R"({"type": "Sprite", "texture": {"asset": ")") + texture + R"("}, "rect": {"x": )" +
         std::to_string(x) + R"(, "y": 0, "width": )" + std::to_string(w) + R"(, "height": 4}})";
}

// Two atlases: A (sprites "s" and "a1") and B (sprite "s"), each in its own bundle.
class SpriteFrames : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    MakeBundle("ui/atlas_a.bundle",
               {{"atlas_a.png", Png(8, 4)}, {"s.asset", SpriteJson("atlas_a.png", 0, 4)},
                {"a1.asset", SpriteJson("atlas_a.png", 4, 4)}});
    MakeBundle("ui/atlas_b.bundle", {{"atlas_b.png", Png(4, 4)}, {"s.asset", SpriteJson("atlas_b.png", 0, 4)}});
    WriteCatalogue(*Map({{"UI/AtlasA", "atlas_a", "ui/atlas_a.bundle"}, {"UI/AtlasB", "atlas_b", "ui/atlas_b.bundle"}}),
                   *Depends({}));
    ResourceLoader::Init();
  }
  // Empties the static tables while the fixture is still up, so that sprites and counts do not
  // reach the next test.
  void TearDown() override {
    ResourceLoader::RemoveAllSpriteFrames();
    SceneFixture::TearDown();
  }
};

// The result tells whether the tables changed, not whether the atlas is present. The second add
// and the first removal return false because they just move the count, 1 to 2 and back to 1. The
// removal that reaches 0 drops the names and closes the bundle.
TEST_F(SpriteFrames, AnAtlasAddedTwiceNeedsTwoRemovals) {
  ConsoleCapture capture;
  EXPECT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  EXPECT_EQ(capture.Count(LogType::Log, "AddSpriteFramesWithFile UI/AtlasA"), 1);
  EXPECT_FALSE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  EXPECT_EQ(capture.Count(LogType::Warning, "AddSpriteFramesWithFile UI/AtlasA num:2"), 1);
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"ui/atlas_a.bundle", 1}}));
  EXPECT_EQ(*ResourceLoader::SpriteFrameNamesCache().Find("UI/AtlasA"), (std::vector<std::string>{"s", "a1"}));

  EXPECT_FALSE(ResourceLoader::RemoveSpriteFramesWithFile("UI/AtlasA"));
  EXPECT_EQ(capture.Count(LogType::Warning, "RemoveSpriteFramesWithFile UI/AtlasA num:2"), 1);
  EXPECT_NE(ResourceLoader::GetSprite("s"), nullptr);
  EXPECT_EQ(ResourceLoader::SpriteFrameNamesNum("UI/AtlasA"), 1);

  EXPECT_TRUE(ResourceLoader::RemoveSpriteFramesWithFile("UI/AtlasA"));
  EXPECT_EQ(capture.Count(LogType::Log, "RemoveSpriteFramesWithFile UI/AtlasA"), 1);
  EXPECT_EQ(ResourceLoader::GetSprite("s"), nullptr);
  EXPECT_TRUE(ResourceLoader::SpriteFramesCache().empty());
  EXPECT_TRUE(OpenBundles().empty());
}

// Sprites are stored by bare name, so B's "s" replaces A's; the texture width tells them apart, 4
// for B and 8 for A. Removing A then erases the names A listed, "s" among them, although the
// stored sprite came from B. B stays recorded with its bundle open.
TEST_F(SpriteFrames, TheLastAtlasToSupplyANameWinsAndAnyRemovalDropsIt) {
  ASSERT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  ASSERT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasB"));
  auto s = ResourceLoader::GetSprite("s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture()->width(), 4);  // B's texture
  EXPECT_TRUE(ResourceLoader::RemoveSpriteFramesWithFile("UI/AtlasA"));
  EXPECT_EQ(ResourceLoader::GetSprite("s"), nullptr);
  EXPECT_EQ(ResourceLoader::GetSprite("a1"), nullptr);
  EXPECT_TRUE(ResourceLoader::SpriteFrameNamesCache().Contains("UI/AtlasB"));
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"ui/atlas_b.bundle", 1}}));
}

TEST_F(SpriteFrames, UnknownNamesAndPathsAnswerNullOrFalse) {
  ConsoleCapture capture;
  EXPECT_EQ(ResourceLoader::GetSprite("never"), nullptr);
  EXPECT_FALSE(ResourceLoader::RemoveSpriteFramesWithFile("UI/Never"));
  // Has to come before the failing add below: lookups and removals of unknown names are silent,
  // while an add of an unknown path warns.
  EXPECT_TRUE(capture.Entries().empty());

  EXPECT_FALSE(ResourceLoader::AddSpriteFramesWithFile("UI/None"));
  EXPECT_EQ(capture.Count(LogType::Warning, "cant find asset UI/None"), 1);
  // A failed add leaves neither a name list nor a count behind.
  EXPECT_FALSE(ResourceLoader::SpriteFrameNamesCache().Contains("UI/None"));
  EXPECT_EQ(ResourceLoader::SpriteFrameNamesNum("UI/None"), 0);
}

// RemoveAllSpriteFrames makes one removal per atlas, not one per add: A goes from 2 to 1 and B
// from 1 to 0. The tables are cleared afterwards whatever the counts are, so A reads 0 while its
// bundle is still open.
TEST_F(SpriteFrames, RemoveAllOnlyCountsDownAnAtlasAddedTwiceThenEmptiesTheTables) {
  ASSERT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA");
  ASSERT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasB"));
  ResourceLoader::RemoveAllSpriteFrames();
  EXPECT_TRUE(ResourceLoader::SpriteFramesCache().empty());
  EXPECT_TRUE(ResourceLoader::SpriteFrameNamesCache().empty());
  EXPECT_EQ(ResourceLoader::SpriteFrameNamesNum("UI/AtlasA"), 0);
  // B was dropped and released; A was only counted down, so its bundle stays.
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"ui/atlas_a.bundle", 1}}));
}

// The load event is raised even though the add is refused in this mode, so listeners hear of paths
// that end up in no table.
TEST_F(SpriteFrames, OutsideBundleModeNothingIsRecorded) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  ResourceLoaderConfig::EnabledABMode(false);
  std::vector<std::string> events;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { events.push_back(s); });
  EXPECT_FALSE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  // The listener refers to the local `events` and must be gone before the test returns.
  ResourceLoader::RemoveLoadAssetEvent(id);
  EXPECT_EQ(events, std::vector<std::string>{"UI/AtlasA"});
  EXPECT_TRUE(ResourceLoader::SpriteFrameNamesCache().empty());
  EXPECT_TRUE(OpenBundles().empty());
}

TEST_F(SpriteFrames, DestoryEmptiesTheTablesBeforeReleasingTheBundles) {
  ASSERT_TRUE(ResourceLoader::AddSpriteFramesWithFile("UI/AtlasA"));
  ResourceLoader::Destory();
  EXPECT_TRUE(ResourceLoader::SpriteFramesCache().empty());
  EXPECT_TRUE(ResourceLoader::SpriteFrameNamesCache().empty());
  EXPECT_TRUE(OpenBundles().empty());
  // A second call finds nothing left to release and must leave it that way.
  ResourceLoader::Destory();
  EXPECT_TRUE(OpenBundles().empty());
}

}  // namespace
