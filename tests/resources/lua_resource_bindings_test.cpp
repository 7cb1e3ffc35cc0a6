/*
 * Runs Lua snippets against the bound resource classes and reads the outcome back through Lua
 * globals. SetUp prepares bundles, a catalogue and a loose picture, initialises the facade, binds
 * the classes and then creates the Lua environment. Script locals are invisible to the C++ side,
 * so whatever a test wants to check is assigned to a global. Callbacks registered by a script run
 * later, when C++ advances the frames, so such tests split their script into a part before and a
 * part after Frames.
 */
#include "platform/lua/lua_env.h"
#include "resources/lua/resource_bindings.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

// Encodes a blank texture of the given size. The bytes go into a string because MakeBundle and
// WriteFile take strings; building it from a range keeps zero bytes, which a C string would cut
// off.
std::string Png(int w, int h) {
  engine::Texture2D t(w, h);
  const auto bytes = t.EncodeToPNG();
  return {bytes.begin(), bytes.end()};
}

class LuaResourceBindings : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    MakeBundle("ui/panel.bundle", {{"Panel.prefab", R"({"type": "Template", "root": {"name": "Panel"}})"},
                                   {"note.txt", "hello"}});
    // The sprite names its texture by the entry atlas.png in the same bundle, so the two entries
    // belong together.
    MakeBundle("ui/atlas.bundle", {{"atlas.png", Png(4, 4)},
                                   {"s.asset", R"({"type": "Sprite", "texture": {"asset": "atlas.png"}})"}});
    WriteCatalogue(*Map({{"UI/Panel.prefab", "Panel", "ui/panel.bundle"},
                         {"UI/note.txt", "note", "ui/panel.bundle"},
                         {"UI/Atlas", "atlas", "ui/atlas.bundle"}}),
                   *Depends({}));
    // Lies outside the bundles, for the calls that read a picture from a plain file path. Its
    // sides differ, 6 by 3, so swapped width and height would be noticed.
    WriteFile(Root() / "pic.png", Png(6, 3));
    ResourceLoader::Init();
    BindResourceClasses();
    env_ = std::make_unique<engine::lua::LuaEnv>();
    // Passed as a global so that no path has to be quoted inside the script text.
    env_->SetGlobal("picture", (Root() / "pic.png").string());
  }
  void TearDown() override {
    // The environment goes first: it may still hold assets and callbacks, which have to be let go
    // while the facade and the engine are still up.
    env_.reset();
    ResourceLoader::RemoveAllSpriteFrames();
    // One test changes this flag from a script; if that script stopped halfway, the flag would
    // otherwise stay set.
    ResourceLoader::InGame(false);
    SceneFixture::TearDown();
  }

  // Runs `code`; the message of its error, or "" when it ran.
  std::string Run(const std::string& code) {
    // Stays empty when the code runs. Comparing with "" therefore checks for success and prints
    // the Lua message on failure.
    std::string error;
    env_->DoString(code, "test", {}, &error);
    return error;
  }
  template <class T>
  T Global(const char* name) {
    // When there is no value to convert, T{} takes its place: false, 0 or an empty string.
    return env_->GetGlobal<T>(name).value_or(T{});
  }

  // Held by pointer so that TearDown can end it before the rest of the fixture.
  std::unique_ptr<engine::lua::LuaEnv> env_;
};

TEST_F(LuaResourceBindings, LoadsAndTheIsATest) {
  ConsoleCapture capture;
  ASSERT_EQ(Run(R"lua(
    local note = ResourceLoader.LoadObj("UI/note.txt")
    name = note.name
    is_text = note:Is("TextAsset")
    is_asset = note:Is("Asset")
    is_texture = note:Is("Texture2D")
    typed = ResourceLoader.LoadObj("TextAsset", "UI/note.txt") ~= nil
    mistyped = ResourceLoader.LoadObj("Texture2D", "UI/note.txt") == nil
    unknown_type = ResourceLoader.LoadObj("NoSuchType", "UI/note.txt") == nil
    instance = ResourceLoader.LoadObj("UI/Panel.prefab", true)
    missing = ResourceLoader.LoadObj("UI/None.prefab", true) == nil
  )lua"), "");
  EXPECT_EQ(Global<std::string>("name"), "note");
  EXPECT_TRUE(Global<bool>("is_text"));
  // The test follows base types: a text asset is also an Asset, but not a Texture2D.
  EXPECT_TRUE(Global<bool>("is_asset"));
  EXPECT_FALSE(Global<bool>("is_texture"));
  EXPECT_TRUE(Global<bool>("typed"));
  EXPECT_TRUE(Global<bool>("mistyped"));
  // A wrong type and an unknown type name both give nil rather than a Lua error, so scripts can
  // test the result; the unknown name is also logged.
  EXPECT_TRUE(Global<bool>("unknown_type"));
  EXPECT_TRUE(Global<bool>("missing"));
  EXPECT_EQ(capture.Count(LogType::Warning, "no asset type is named 'NoSuchType'"), 1);
  auto* instance = env_->GetGlobal<engine::SceneObject*>("instance").value_or(nullptr);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->name(), "Panel(Clone)");
}

TEST_F(LuaResourceBindings, EventsPropertiesAndAsyncLoads) {
  ASSERT_EQ(Run(R"lua(
    seen = {}
    function on_load(path) seen[#seen + 1] = path end
    ResourceLoader.LoadAssetEvent:Add(on_load)
    ResourceLoader.InGame = true
    in_game = ResourceLoader.InGame
    ResourceLoader.InGame = false
    ResourceLoader.LoadingSceneScript = "game.loading"
    got = {}
    ResourceLoader.LoadObjAsync("UI/Panel.prefab", function(o) got[#got + 1] = o end, true)
    ResourceLoader.LoadObjAsync("UI/note.txt", "TextAsset", function(o) got[#got + 1] = o.name end)
  )lua"), "");
  EXPECT_TRUE(Global<bool>("in_game"));
  EXPECT_EQ(ResourceLoader::LoadingSceneScript(), "game.loading");
  // No Lua code is running here: the loader calls the two script functions from C++, and they
  // append to the table got.
  Frames(4);
  // The listener is removed before the third load, so that load must not appear in seen. The table
  // entries are copied to globals because Global looks up a name, not an index.
  ASSERT_EQ(Run(R"lua(
    ResourceLoader.LoadAssetEvent:Remove(on_load)
    ResourceLoader.LoadObj("UI/note.txt")
    first = got[1]
    second = got[2]
  )lua"), "");
  // The two asynchronous loads, in call order and with the spelling the script used.
  EXPECT_EQ(Global<std::vector<std::string>>("seen"), (std::vector<std::string>{"UI/Panel.prefab", "UI/note.txt"}));
  auto* first = env_->GetGlobal<engine::SceneObject*>("first").value_or(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Panel(Clone)");
  EXPECT_EQ(Global<std::string>("second"), "note");
  // Listeners can be added and removed, but assigning to the event itself raises an error.
  EXPECT_NE(Run("ResourceLoader.LoadAssetEvent = nil"), "");
}

TEST_F(LuaResourceBindings, SpriteFramesTexturesAndSpritesTheScriptsOwn) {
  ASSERT_EQ(Run(R"lua(
    added = ResourceLoader.AddSpriteFramesWithFile("UI/Atlas")
    sprite_name = ResourceLoader.GetSprite("s").name
    cached = ResourceLoader.SpriteFramesCache["s"] ~= nil
    names = ResourceLoader.SpriteFrameNamesCache["UI/Atlas"]
    local tex = ResourceLoader.LoadTextureFromFile(picture, false)
    tex_size = tex.width * 10 + tex.height
    local sp = ResourceLoader.CreateSpriteFormTexture(tex, 0, 0, 3, 3)
    sprite_tex_ok = sp.texture == tex and math.abs(sp.width - 0.03) < 1e-6
    whole = ResourceLoader.CreateSpriteFormTexture(tex).width
    none = ResourceLoader.LoadTextureFromFile(picture .. ".missing", false) == nil
  )lua"), "");
  EXPECT_TRUE(Global<bool>("added"));
  EXPECT_EQ(Global<std::string>("sprite_name"), "s");
  EXPECT_TRUE(Global<bool>("cached"));
  // Maps the atlas path to the names of its sprites; the texture in the same bundle is not listed.
  EXPECT_EQ(Global<std::vector<std::string>>("names"), std::vector<std::string>{"s"});
  // Both sides are packed into one number: 6 * 10 + 3 = 63.
  EXPECT_EQ(Global<int>("tex_size"), 63);
  EXPECT_TRUE(Global<bool>("sprite_tex_ok"));
  // Without a rectangle the sprite covers the whole texture. A width of 6 pixels gives 0.06, the
  // same scale by which the 3-pixel sprite above measures 0.03.
  EXPECT_FLOAT_EQ(Global<float>("whole"), 0.06f);
  EXPECT_TRUE(Global<bool>("none"));
  // Comes last because the checks above read the caches that this call empties for the atlas.
  ASSERT_EQ(Run(R"lua(removed = ResourceLoader.RemoveSpriteFramesWithFile("UI/Atlas"))lua"), "");
  EXPECT_TRUE(Global<bool>("removed"));
}

TEST_F(LuaResourceBindings, WhatTheScriptsMakeGoesWithTheirLastReference) {
  // Clears garbage left from setup, so that its later collection cannot lower the count taken
  // next.
  ASSERT_EQ(Run("collectgarbage()"), "");
  const std::size_t live = engine::LiveObjectCount();
  ASSERT_EQ(Run(R"lua(
    do
      local t = ResourceLoader.LoadTextureFromFile(picture, false)
      local s = ResourceLoader.CreateSpriteFormTexture(t)
    end
  )lua"), "");
  // The block has ended, but nothing has been collected yet, so the texture and the sprite are
  // both still alive.
  EXPECT_EQ(engine::LiveObjectCount(), live + 2);
  // Two passes, because Lua runs an object's finaliser in one cycle and frees the object in a
  // later one, and the sprite refers to the texture.
  env_->FullGc();
  env_->FullGc();
  EXPECT_EQ(engine::LiveObjectCount(), live);
}

TEST_F(LuaResourceBindings, ConfigurationIsReadableAndOnlyTheNamedMembersAreSettable) {
  ASSERT_EQ(Run(R"lua(
    streaming = ResourceLoaderConfig.StreamingSrcPath
    ResourceLoaderConfig.LocalSrcPath = "/tmp/elsewhere"
    local_src = ResourceLoaderConfig.LocalSrcPath
    ResourceLoaderConfig.UseLuaCache = false
    use_cache = ResourceLoaderConfig.UseLuaCache
    ab_mode = ResourceLoaderConfig.EnabledABMode
    res_path = ResourceLoaderConfig.resPath
  )lua"), "");
  EXPECT_EQ(Global<std::string>("streaming"), ResourceLoaderConfig::StreamingSrcPath());
  // The new value is just read back; no file is loaded from that folder.
  EXPECT_EQ(Global<std::string>("local_src"), "/tmp/elsewhere");
  EXPECT_FALSE(Global<bool>("use_cache"));
  EXPECT_TRUE(Global<bool>("ab_mode"));
  EXPECT_EQ(Global<std::string>("res_path"), "Assets/Res/");
  for (const char* member : {"StreamingRootPath", "StreamingSrcPath", "LocalCachePath", "LocalResCachePath",
                             "CacheDirectory", "AssetBundleName"}) {
    // Assigning must raise an error rather than be ignored silently. The member's name is added to
    // the message, since the loop hides which one failed.
    EXPECT_NE(Run(std::string("ResourceLoaderConfig.") + member + " = 'x'"), "") << member;
  }
  // The refused assignment of 'x' has not changed the value that the script read at the start.
  EXPECT_EQ(ResourceLoaderConfig::StreamingSrcPath(), Global<std::string>("streaming"));
}

TEST_F(LuaResourceBindings, TheLauncherSideFacade) {
  // SetUp initialised the main facade alone, so the launcher side needs its own Init.
  ResourceLoader_Lite::Init();
  ASSERT_EQ(Run(R"lua(
    by_bundle = ResourceLoader_Lite.LoadObj("Asset", "ui/panel.bundle").name
    by_path = ResourceLoader_Lite.LoadObj("UI/Panel.prefab") ~= nil
    ResourceLoader_Lite.Destory()
  )lua"), "");
  // A bundle name gives the bundle's first object, here the template, named after its entry
  // without the ending.
  EXPECT_EQ(Global<std::string>("by_bundle"), "Panel");
  EXPECT_TRUE(Global<bool>("by_path"));
  // The script's own Destory call closed the bundles, before TearDown does its release.
  EXPECT_TRUE(OpenBundles().empty());
}

}  // namespace
