/*
 * Loads and unloads scenes from a small package written to disk and checks which objects and
 * scenes are left afterwards. Single loads replace what was there except for objects marked to
 * survive, and additive loads stand beside it. Destruction and asynchronous work finish during
 * Engine::Tick, so most checks tick first and then look through handles, which turn false once
 * their object is gone. Further tests cover a reset during a load, refused paths and scenes
 * supplied by an added source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "assets_test_types.h"
#include "platform/assets/asset_file.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_asset.h"
#include "platform/scene/scene_manager.h"
#include "support/app_package.h"
#include "support/console_capture.h"

namespace {

using namespace engine;
using assets_test::Probe;
using testing_support::ConsoleCapture;

// Keeps the order of the objects, so comparing names also checks the order of roots.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
  std::vector<std::string> names;
  for (const SceneObject* o : objects) names.push_back(o->name());
  return names;
}

class SceneManagerTest : public testing_support::AppPackageTest {
 protected:
  void SetUp() override {
    AppPackageTest::SetUp();
    // Boot refers to an object in a sibling tree and to a text asset, so a load must resolve both
    // kinds of reference, not just build the objects.
    Write("InternalRes/Launcher.scene", R"({"type":"Scene","roots":[
      {"name":"Canvas","children":[{"name":"UIRoot"}]},
      {"name":"Boot","components":[{"type":"Test.Probe","fields":{
        "target":{"object":"Canvas/UIRoot"},"text":{"asset":"texts/a.txt"}}}]}]})");
    Write("InternalRes/Empty.scene", R"({"type":"Scene","roots":[{"name":"EmptyCanvas"}]})");
    Write("texts/a.txt", "alpha");
  }
};

TEST_F(SceneManagerTest, SingleLoadsKeepOnlySurvivingObjects) {
  SceneObject* keeper = SceneObject::Create("Application");
  keeper->set_surviveSceneLoad(true);
  // Held through a handle because the object is expected to be destroyed; a plain pointer could
  // not be tested afterwards.
  Handle<SceneObject> stray = SceneObject::Create("Stray");

  Scene* launcher = SceneManager::LoadScene("InternalRes/Launcher");
  ASSERT_TRUE(launcher);
  EXPECT_EQ(SceneManager::GetActiveScene(), launcher);
  EXPECT_EQ(launcher->name(), "Launcher");
  EXPECT_EQ(launcher->path(), "InternalRes/Launcher");
  EXPECT_EQ(Names(launcher->GetRootObjects()), (std::vector<std::string>{"Canvas", "Boot"}));
  auto* probe = SceneObject::Find("Boot")->GetComponent<Probe>();
  // A leading slash looks the object up by its full path from a root, while Find("Boot") goes by
  // name.
  EXPECT_EQ(probe->target.Get(), SceneObject::Find("/Canvas/UIRoot"));
  ASSERT_TRUE(probe->text);
  EXPECT_EQ(probe->text->text(), "alpha");

  Engine::Tick(0.02f);  // the old objects go at the end of the frame
  EXPECT_FALSE(stray);
  Handle<SceneObject> canvas = SceneObject::Find("Canvas");
  // The next single load destroys this scene as well as its objects, so launcher must not be used
  // after it.
  Handle<Scene> old = launcher;

  ASSERT_TRUE(SceneManager::LoadScene("InternalRes/Empty"));
  Engine::Tick(0.02f);
  EXPECT_FALSE(canvas);
  EXPECT_FALSE(old);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Empty");
  EXPECT_TRUE(keeper->activeInHierarchy());
  // The survivor is still listed among all roots, but it does not become a root of the newly
  // loaded scene.
  EXPECT_EQ(Names(SceneObject::Roots()), (std::vector<std::string>{"Application", "EmptyCanvas"}));
  EXPECT_EQ(Names(SceneManager::GetActiveScene()->GetRootObjects()), (std::vector<std::string>{"EmptyCanvas"}));
}

TEST_F(SceneManagerTest, AdditiveScenesLoadBesideTheActiveOneAndUnloadAlone) {
  Scene* launcher = SceneManager::LoadScene("InternalRes/Launcher");
  Scene* empty = SceneManager::LoadScene("InternalRes/Empty", LoadSceneMode::Additive);
  ASSERT_TRUE(launcher && empty);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), launcher);
  EXPECT_EQ(SceneManager::GetSceneByName("Empty"), empty);
  EXPECT_EQ(SceneManager::GetSceneByPath("InternalRes/Launcher"), launcher);
  // Indices follow load order, with launcher at 0 and empty at 1. An index past the end gives
  // null.
  EXPECT_EQ(SceneManager::GetSceneAt(1), empty);
  EXPECT_EQ(SceneManager::GetSceneAt(2), nullptr);

  EXPECT_EQ(SceneObject::Create("Made")->scene(), launcher);  // new roots join the active scene
  // Making the additive scene active puts Later into it and lets the unload below hit the active
  // scene, after which launcher has to take over.
  ASSERT_TRUE(SceneManager::SetActiveScene(empty));
  EXPECT_EQ(SceneObject::Create("Later")->scene(), empty);

  Handle<SceneObject> canvas = SceneObject::Find("EmptyCanvas");
  // Unloading has two stages: the scene leaves the lookups at once, while its objects go and the
  // operation completes in the next tick.
  auto unload = SceneManager::UnloadSceneAsync("InternalRes/Empty");
  ASSERT_TRUE(unload);
  EXPECT_FALSE(unload->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Empty"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), launcher);
  Engine::Tick(0.02f);
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(canvas);
  EXPECT_FALSE(SceneObject::Find("Later"));
  EXPECT_TRUE(SceneObject::Find("Made"));
  // Made joined launcher while that was active, so it outlives the unload and stands after the
  // roots from the file.
  EXPECT_EQ(Names(launcher->GetRootObjects()), (std::vector<std::string>{"Canvas", "Boot", "Made"}));

  ConsoleCapture capture;
  // Each refused call logs one warning: a scene that is no longer loaded, and a null scene.
  EXPECT_FALSE(SceneManager::UnloadSceneAsync("Empty"));
  EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
  EXPECT_EQ(capture.Count(LogType::Warning), 2);
}

TEST_F(SceneManagerTest, AsynchronousLoadsCompleteOverFramesWithProgress) {
  Handle<SceneObject> stray = SceneObject::Create("Stray");
  auto op = SceneManager::LoadSceneAsync("InternalRes/Launcher");
  ASSERT_TRUE(op);
  int completed = 0;
  op->AddCompletedCallback([&](AsyncOperation&) {
    // The callback must find the scene already built, since callers will use its objects from
    // here.
    ++completed;
    EXPECT_TRUE(SceneObject::Find("Boot"));
  });
  std::vector<float> progress{op->progress()};
  while (!op->isDone()) {
    // Checked before each tick, so it also holds at progress 0.9: the load is nearly done, yet no
    // object of the new scene can be found.
    EXPECT_FALSE(SceneObject::Find("Boot"));
    EXPECT_TRUE(stray);  // the old scene stays until the new one is built
    Engine::Tick(0.02f);
    progress.push_back(op->progress());
    // Bounds the loop, so a load that never completes fails the test instead of hanging it.
    ASSERT_LT(progress.size(), 10u);
  }
  // One value from the request and one from each of the two ticks a load takes.
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f, 1.0f}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(stray);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launcher");

  auto additive = SceneManager::LoadSceneAsync("InternalRes/Empty", LoadSceneMode::Additive);
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  EXPECT_TRUE(additive->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_TRUE(SceneObject::Find("Boot"));
}

TEST_F(SceneManagerTest, AResetDropsLoadsStillOnTheirWay) {
  auto op = SceneManager::LoadSceneAsync("InternalRes/Launcher");
  SceneManager::Reset();
  // Two ticks would be enough to finish a load, as the test above shows. The dropped operation
  // stays undone, so a caller waiting on it hears nothing.
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_FALSE(SceneObject::Find("Boot"));
}

TEST_F(SceneManagerTest, UnknownOrEscapingScenesChangeNothing) {
  SceneManager::LoadScene("InternalRes/Launcher");
  // This is a valid scene file outside the package root, so refusing it can only be due to its
  // path. NotAScene is the reverse: a good path to an asset of another type.
  Write("../outside.scene", R"({"type":"Scene","roots":[{"name":"Outside"}]})");
  Write("NotAScene.scene", R"({"type":"Template","root":{}})");
  for (const char* path : {"InternalRes/Nope", "../outside", "", "/InternalRes/Empty", "NotAScene"}) {
    // A new capture for each path, so the two errors are one from the direct load and one from the
    // asynchronous load.
    ConsoleCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene(path)) << path;
    EXPECT_FALSE(SceneManager::LoadSceneAsync(path, LoadSceneMode::Additive)) << path;
    EXPECT_EQ(capture.Count(LogType::Error, "scene"), 2) << path;
  }
  // The tick would carry out any pending destruction, so this shows that a failed single load did
  // not mark the current scene for removal.
  Engine::Tick(0.02f);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Launcher");
  EXPECT_TRUE(SceneObject::Find("Boot"));
  EXPECT_FALSE(SceneObject::Find("Outside"));
}

TEST_F(SceneManagerTest, ScenesFromAddedSourcesLoadByName) {
  const std::string body = R"({"type":"Scene","roots":[{"name":"FishRoot"}]})";
  auto asset = AssetCast<SceneAsset>(LoadAssetFromBytes(
      "scenes/Fishing.scene", {reinterpret_cast<const uint8_t*>(body.data()), body.size()}));
  ASSERT_TRUE(asset);
  // The source answers null for other names, which lets the search go on to the package's own
  // scenes. It captures asset by reference, so it has to be removed before asset goes out of
  // scope.
  const int id = SceneManager::AddSceneSource(
      [&](std::string_view path) { return path == "Fishing" ? asset : nullptr; });

  auto op = SceneManager::LoadSceneAsync("Fishing", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  Engine::Tick(0.02f);
  Engine::Tick(0.02f);
  ASSERT_TRUE(op->isDone());
  Scene* fishing = SceneManager::GetSceneByName("Fishing");
  ASSERT_TRUE(fishing);
  EXPECT_EQ(Names(fishing->GetRootObjects()), (std::vector<std::string>{"FishRoot"}));
  EXPECT_TRUE(SceneManager::LoadScene("InternalRes/Empty", LoadSceneMode::Additive));  // built-ins still load

  // Removing the source ends new loads by this name, even though a scene from it is still loaded.
  SceneManager::RemoveSceneSource(id);
  ConsoleCapture capture;
  EXPECT_FALSE(SceneManager::LoadScene("Fishing"));
}

}  // namespace
