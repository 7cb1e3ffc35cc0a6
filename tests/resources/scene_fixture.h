// The app folders of the loader tests plus what a scene switch needs: the two
// built-in scenes, a catalogue naming a game scene and preload assets, their
// bundles, a main behaviour that outlives scene loads, and frames to run.
#pragma once

#include <string>
#include <cmath>
#include <vector>

#include "loader_fixture.h"
#include "platform/assets/resources.h"
#include "platform/engine/engine.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

class SceneFixture : public LoaderFixture {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Reset();
    LoaderFixture::SetUp();
    WriteFile(Builtin() / "InternalRes" / "Empty.scene",
              R"({"type": "Scene", "roots": [{"name": "EmptyCanvas"}, {"name": "Canvas"}]})");
    WriteFile(Builtin() / "InternalRes" / "Launcher.scene",
              R"({"type": "Scene", "roots": [{"name": "Canvas"}, {"name": "LauncherCamera"}]})");
    hub_ = engine::SceneObject::Create("Application");
    hub_->set_surviveSceneLoad(true);
    EnvHelper::MainBehaviour = hub_->AddComponent<engine::Behaviour>();
  }
  void TearDown() override {
    // A switch left waiting by a test would keep its flag for the next one.
    if (ResourceLoader::LoadingSceneState()) {
      ResourceLoader::LoadSceneAsyncFromLoading(nullptr);
      RunUntilLoaded(5);
    }
    EnvHelper::MainBehaviour = nullptr;
    engine::Engine::Reset();
    engine::SceneManager::Reset();
    LoaderFixture::TearDown();
    engine::Resources::UnloadUnusedAssets();
  }

  std::filesystem::path Builtin() const { return Root() / "app" / "builtin"; }

  // The game scene "Scenes/Main.scene" (scene "Main" in scenes/main.bundle,
  // roots "Canvas" and "World") and the preload paths ui/a.png and ui/b.png
  // of the bundles ui/a.bundle and ui/b.bundle; `withPreloadBundles` says
  // whether those two bundle files exist.
  void MakeGame(bool withPreloadBundles) {
    MakeBundle("scenes/main.bundle",
               {{"Main.scene", R"({"type": "Scene", "roots": [{"name": "Canvas"}, {"name": "World"}]})"}});
    if (withPreloadBundles) {
      MakeBundle("ui/a.bundle", {{"a.txt", "A"}});
      MakeBundle("ui/b.bundle", {{"b.txt", "B"}});
    }
    WriteCatalogue(*Map({{"Scenes/Main.scene", "Main", "scenes/main.bundle"},
                         {"ui/a.png", "a", "ui/a.bundle"},
                         {"ui/b.png", "b", "ui/b.bundle"}}),
                   *Depends({}));
    ResourceLoader::Init();
  }

  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(1.0f / 60.0f);
  }
  // Frames until the switch's flag clears (at most `limit`); the count run.
  static int RunUntilLoaded(int limit = 1000) {
    int n = 0;
    do {
      Tick();
      ++n;
    } while (ResourceLoader::LoadingSceneState() && n < limit);
    return n;
  }

  static std::vector<std::string> RootNames(const char* sceneName) {
    std::vector<std::string> names;
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName))
      for (engine::SceneObject* root : scene->GetRootObjects()) names.push_back(root->name());
    return names;
  }

  // Reports with runs of equal values folded into one.
  static std::vector<float> Distinct(const std::vector<float>& reports) {
    std::vector<float> out;
    for (float r : reports)
      if (out.empty() || std::abs(out.back() - r) > 1e-5f) out.push_back(r);
    return out;
  }

  engine::SceneObject* hub_ = nullptr;
};
