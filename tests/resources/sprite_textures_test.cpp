/*
 * Checks three jobs of ResourceLoader: decoding a picture file into a texture, making sprites over
 * a texture, and warming up the shader variants of the shared bundle. Pictures are written to the
 * fixture's folder or made in memory, and results are read back as sizes, pixels and rectangles.
 * Failures are judged by the null result together with the console log, because some are silent
 * and others log an error.
 */
#include "platform/assets/shader_variant_collection.h"
#include "platform/assets/texture2d.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

class Textures : public SceneFixture {};

TEST_F(Textures, LoadTextureFromFileDecodesAPictureOrLeavesNothing) {
  engine::Texture2D source(3, 2);
  // The marked pixel sits in a corner of a picture that is not square, so a flipped or transposed
  // decode would not return it at (2, 1).
  source.SetPixel(2, 1, {1, 2, 3, 255});
  const auto png = source.EncodeToPNG();
  WriteFile(Root() / "pic.png", std::string(png.begin(), png.end()));
  WriteFile(Root() / "broken.png", "not a picture");

  std::vector<std::string> events;
  const int id = ResourceLoader::AddLoadAssetEvent([&](const std::string& s) { events.push_back(s); });
  auto texture = ResourceLoader::LoadTextureFromFile((Root() / "pic.png").string(), false);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->GetPixel(2, 1), (engine::Color32{1, 2, 3, 255}));

  // Counted while `texture` is alive, so it belongs to the baseline and must stay alive until the
  // comparison. Any growth would be an object left over from a failed load.
  const std::size_t live = engine::LiveObjectCount();
  ConsoleCapture capture;
  EXPECT_EQ(ResourceLoader::LoadTextureFromFile((Root() / "missing.png").string(), true), nullptr);
  // A missing file is silent. The check has to precede the broken picture, which does log.
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(ResourceLoader::LoadTextureFromFile((Root() / "broken.png").string(), false), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "LoadTextureFromFile LoadImage false"), 1);
  EXPECT_EQ(engine::LiveObjectCount(), live);  // no texture left behind
  ResourceLoader::RemoveLoadAssetEvent(id);
  EXPECT_EQ(events.size(), 3u);  // the event comes first, also for the missing file
  EXPECT_EQ(events[1], (Root() / "missing.png").string());
}

TEST_F(Textures, SpritesOverATextureOrAPartOfIt) {
  // The sprites point at this texture instead of copying it. Declared first, it is destroyed last
  // and outlives them.
  engine::Texture2D texture(256, 128);
  auto whole = ResourceLoader::CreateSpriteFormTexture(&texture);
  ASSERT_NE(whole, nullptr);
  // The size is in world units at 100 pixels per unit: 256 pixels give 2.56 and 128 give 1.28.
  EXPECT_FLOAT_EQ(whole->size().x, 2.56f);
  EXPECT_FLOAT_EQ(whole->size().y, 1.28f);
  EXPECT_EQ(whole->pivot(), glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(whole->texture(), &texture);

  auto part = ResourceLoader::CreateSpriteFormTexture(&texture, 10, 20, 50, 100);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->rect(), (engine::SpriteRect{10, 20, 50, 100}));

  ConsoleCapture capture;
  EXPECT_EQ(ResourceLoader::CreateSpriteFormTexture(nullptr), nullptr);
  EXPECT_EQ(ResourceLoader::CreateSpriteFormTexture(nullptr, 0, 0, 1, 1), nullptr);
  // A null texture is refused without a log entry, unlike the bad rectangles that follow.
  EXPECT_TRUE(capture.Entries().empty());
  // 200 + 100 = 300 runs past the width of 256. The next call fails for its zero width, and
  // together they make the two errors counted below.
  EXPECT_EQ(ResourceLoader::CreateSpriteFormTexture(&texture, 200, 0, 100, 10), nullptr);
  EXPECT_EQ(ResourceLoader::CreateSpriteFormTexture(&texture, 0, 0, 0, 10), nullptr);
  EXPECT_EQ(capture.Count(LogType::Error, "Sprite: cannot make a sprite"), 2);
}

// The bundle mixes two collections with a text file, which must be passed over and not counted.
// Progress is logged twice per collection, once by asset name and once by index, with the number
// of variants: 2 for X and Y, 1 for Z.
TEST_F(Textures, AwarmUpShaderWarmsEveryCollectionOfTheSharedBundleAndKeepsThem) {
  MakeBundle("common_shared_client/base/res/shaders.bundle",
             {{"a.shadervariants", R"({"type": "ShaderVariantCollection", "variants": ["X", "Y"]})"},
              {"Unlit.shader.txt", "not a collection"},
              {"b.shadervariants", R"({"type": "ShaderVariantCollection", "variants": ["Z"]})"}});
  ConsoleCapture capture;
  ResourceLoader::AwarmUpShader();
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader Start: "), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader progress variants: a.shadervariants 2"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader progress variants: b.shadervariants 1"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader progress variants: 0 2"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader progress variants: 1 1"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader End: "), 1);
  // The bundle is closed keeping its objects.
  EXPECT_TRUE(OpenBundles().empty());
  EXPECT_GT(engine::AssetBundle::LeftBehindCount(), 0u);
  // Clears the objects the closed bundle left behind, so that they do not linger into later tests.
  engine::AssetBundle::UnloadUnusedAssets();
}

TEST_F(Textures, AwarmUpShaderWithoutItsBundleLogsOnlyStartLoadAndEnd) {
  ConsoleCapture capture;
  ResourceLoader::AwarmUpShader();
  // The total of three is made up by Start, Load and End, which leaves no room for another line
  // from the warm-up.
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader"), 3);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader Load: "), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "AwarmUpShader progress"), 0);
  EXPECT_TRUE(OpenBundles().empty());
}

}  // namespace
