/*
 * Runs ResourceLoader_Lite::LoadScene from a bundle, in loose-file form, and with input that
 * cannot start a load. The tests count callback runs in a captured integer and pump frames with
 * Tick, because the callback arrives in a later frame than the call. What was loaded is then read
 * back from SceneManager and from the fixture's count of open bundles.
 */
#include "resources/loader/asset_loader_lite.h"
#include "scene_fixture.h"
#include "support/console_capture.h"

namespace {

using engine::LogType;
using testing_support::ConsoleCapture;

class LiteSceneLoad : public SceneFixture {};

TEST_F(LiteSceneLoad, LoadsTheScenesBundleAndTheSceneThenCallsBackInALaterFrame) {
  MakeBundle("scenes/main.bundle", {{"Scenes/Main.scene", R"({"type": "Scene", "roots": [{"name": "World"}]})"}});
  const engine::Handle<engine::SceneObject> old = engine::SceneObject::Create("OldRoot");
  ResourceLoader_Lite::Init();
  int called = 0;
  ResourceLoader_Lite::LoadScene("Scenes/Main.scene", [&] { ++called; });
  // These checks stand ahead of the first Tick: the bundle is open and the scene listed when
  // LoadScene returns, while the callback is still pending.
  EXPECT_EQ(OpenBundles(), (std::map<std::string, int>{{"scenes/main.bundle", 1}}));
  engine::Scene* scene = engine::SceneManager::GetSceneByName("Main");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->path(), "Assets/Res/Scenes/Main.scene");
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), scene);
  EXPECT_EQ(called, 0);
  Tick(3);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(old);  // single mode ended the old roots
  Tick(3);
  EXPECT_EQ(called, 1);
}

TEST_F(LiteSceneLoad, TheLooseFileFormOnlyCallsBack) {
  engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
  ResourceLoaderConfig::EnabledABMode(false);
  ResourceLoader_Lite::Init();
  int called = 0;
  ResourceLoader_Lite::LoadScene("Scenes/Main.scene", [&] { ++called; });
  EXPECT_EQ(engine::SceneManager::sceneCount(), 0);
  Tick(3);
  EXPECT_EQ(called, 1);
}

TEST_F(LiteSceneLoad, ANameWithoutEndingOrNoStrategyLoadsNothing) {
  int called = 0;
  ResourceLoader_Lite::LoadScene("Scenes/Main.scene", [&] { ++called; });  // before Init: no strategy
  ResourceLoader_Lite::Init();
  ConsoleCapture capture;
  ResourceLoader_Lite::LoadScene("Scenes/Main", [&] { ++called; });
  EXPECT_EQ(capture.Count(LogType::Warning, "has no ending to name its bundle by"), 1);
  // Gives a callback left pending by either call time to show up; the counter must still read 0.
  Tick(3);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 0);
  EXPECT_TRUE(OpenBundles().empty());
}

}  // namespace
