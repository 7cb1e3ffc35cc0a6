// Scene switching of the game-side facade: through the built-in empty scene
// (whose loading-screen module starts the real load) or straight, with one
// progress fraction from 0 to 1 over the preloads, the scene's bundle and the
// additive scene load.
#include <algorithm>
#include <string>

#include "core/config/env_helper.h"
#include "platform/assets/resources.h"
#include "platform/bundle/asset_bundle.h"
#include "platform/console/console.h"
#include "platform/engine/background_loading.h"
#include "platform/lua/lua_env.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"

#include <algorithm>
#include "resources/scene/bundle_scene_source.h"

namespace {

// The load and unload calls take these paths, while GetSceneByName takes the bare names below;
// renaming a scene means changing both.
constexpr const char* kEmptyScenePath = "InternalRes/Empty";
constexpr const char* kLauncherScenePath = "InternalRes/Launcher";
constexpr const char* kEmptySceneName = "Empty";
constexpr const char* kLauncherSceneName = "Launcher";
constexpr const char* kEmptyCanvasName = "EmptyCanvas";
// The screen-to-canvas converter of the UI toolkit, found by its registered name.
constexpr const char* kCanvasConverterType = "Foundation.UI.UICoordinateConvertor";
// Preloads fill this much of the progress; the scene's bundle and the scene share the rest.
constexpr float kPreloadShare = 0.8f;
// The shown progress of a preload climbs by at most this much per frame.
constexpr float kShownStep = 0.01f;

// State shared by the routines of a switch. LoadingSceneState is the latch between them: the
// waiting routine sets it and ItorLoadSceneAsyncFromLoading clears it. The load takes its target
// from willLoading; willLoadingSceneName is the copy that scripts can read and overwrite without
// redirecting the load. An absent preload_Loaded means that no bundles await release.
struct SceneSwitchState {
  bool LoadingSceneState = false;
  std::string willLoading;
  std::string willLoadingSceneName;
  ResourceLoader::PathList willPreload;
  ResourceLoader::PathList preload_Loaded;
  std::string LoadingSceneScript;
  ResourceLoader::LuaEnvProvider gameEnv;
};

SceneSwitchState& S() {
  static SceneSwitchState state;
  return state;
}

// Hands progress on to a callback; what the callback sees never goes back
// (a value below one handed on before is raised to it).
class RisingProgress {
 public:
  explicit RisingProgress(ResourceLoader::ProgressCallback callback) : callback_(std::move(callback)) {}
  void operator()(float value) {
    // After 0.5, a value of 0.3 is handed on as 0.5.
    last_ = std::max(last_, value);
    if (callback_) callback_(last_);
  }

 private:
  ResourceLoader::ProgressCallback callback_;
  float last_ = 0.0f;
};

// Built-in resources and bundle assets are swept by separate calls, so both are needed.
void UnloadUnusedAssets() {
  engine::Resources::UnloadUnusedAssets();
  engine::AssetBundle::UnloadUnusedAssets();
}

void StartOnMainBehaviour(engine::Routine routine, const char* what) {
  engine::Behaviour* main = EnvHelper::MainBehaviour.Get();
  // Without a main behaviour the routine is dropped unrun, so its callback never fires; the caller
  // learns of it only through the log.
  if (!main) {
    engine::Console::Error(std::string("ResourceLoader: ") + what +
                           " cannot start: there is no main behaviour to run it on");
    return;
  }
  main->StartRoutine(std::move(routine));
}

// Looks at root objects only and renames the first match. A scene that is not loaded is passed
// over.
void RenameFirstCanvas(const char* sceneName, const char* newName) {
  engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
  if (!scene) return;
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    if (root->name() == "Canvas") {
      root->set_name(newName);
      return;
    }
  }
}

void AddCanvasConverter() {
  engine::SceneObject* canvas = engine::SceneObject::Find(kEmptyCanvasName);
  if (!canvas) return;
  if (!engine::ComponentRegistry::Find(kCanvasConverterType)) {
    engine::Console::Warning(std::string("ResourceLoader: '") + kEmptyCanvasName + "' gets no " +
                             kCanvasConverterType + ": that component type is not registered");
    return;
  }
  // Keeps the canvas at one converter if it already has it.
  if (!canvas->GetComponent(kCanvasConverterType)) canvas->AddComponent(kCanvasConverterType);
}

// Requires the loading-screen module and calls its global `main`. The module
// name goes to `require` as an argument, so no name can change the code run.
void RunLoadingScript() {
  const std::string& module = S().LoadingSceneScript;
  // The provider is asked on each run and its answer is not kept, so the module runs in the
  // environment that is current now.
  engine::lua::LuaEnv* env = S().gameEnv ? S().gameEnv() : nullptr;
  if (!env) {
    engine::Console::Error("ResourceLoader: the loading-screen module '" + module +
                           "' cannot run: there is no game Lua environment");
    return;
  }
  auto require = env->GetGlobal<engine::lua::LuaFunction>("require");
  if (!require || !require->Call(module)) return;
  // Looked up after require, because loading the module is what defines `main`.
  auto main = env->GetGlobal<engine::lua::LuaFunction>("main");
  if (!main) {
    engine::Console::Error("ResourceLoader: the loading-screen module '" + module + "' defines no global 'main'");
    return;
  }
  main->Call();
}

}  // namespace

// Both ways of switching scenes start here: it unloads the bundles preloaded for the previous
// switch and then records the new target.
void ResourceLoader::ReleasePreloads(const std::string& sceneName) {
  SceneSwitchState& s = S();
  s.willLoadingSceneName = sceneName;
  if (s.preload_Loaded) {
    const std::vector<std::string> names = std::move(*s.preload_Loaded);
    // Moving the vector out leaves the optional engaged; the reset is what marks the list as
    // released.
    s.preload_Loaded.reset();
    for (const std::string& name : names) AssetManager::AssetBundleLoader::Instance()->UnloadAssetBundle(name, true);
  }
  s.willLoading = sceneName;
}

void ResourceLoader::LoadSceneAsync(const std::string& sceneName, PathList preload, SceneCallback callback) {
  // Stored before the switch starts, since ItorLoadSceneAsyncFromLoading picks the list up from
  // the shared state.
  S().willPreload = std::move(preload);
  LoadSceneAsync(sceneName, std::move(callback));
}

void ResourceLoader::LoadSceneAsync(const std::string& sceneName, SceneCallback callback) {
  ReleasePreloads(sceneName);
  StartOnMainBehaviour(WaitForLoadingScene(std::move(callback)), "the scene switch");
  // Raised once the routine has been started, not when the scene has loaded.
  RaiseLoadAssetEvent(sceneName);
}

void ResourceLoader::LoadSceneAsyncWithoutLoading(const std::string& sceneName, SceneCallback callback,
                                                  ProgressCallback progress) {
  ReleasePreloads(sceneName);
  // Comes before the load is started, so it cannot take away bundles that the new scene has just
  // opened.
  if (ResourceLoaderConfig::EnabledABMode()) AssetManager::AssetBundleLoader::Instance()->Release(true);
  StartOnMainBehaviour(WaitLoadSceneAsyncWithoutLoading(std::move(callback), std::move(progress)),
                       "the scene switch");
  engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
  // Listeners get an empty string when the scene manager does not know the scene at this point.
  RaiseLoadAssetEvent(scene ? scene->path() : std::string());
}

void ResourceLoader::LoadSceneAsyncFromLoading(ProgressCallback progress) {
  StartOnMainBehaviour(ItorLoadSceneAsyncFromLoading(std::move(progress)), "the scene load");
}

engine::Routine ResourceLoader::WaitForLoadingScene(SceneCallback callback) {
  engine::BackgroundLoading::set_priority(engine::ThreadPriority::High);
  // When no operation comes back there is nothing to wait for, and the switch goes on.
  if (auto op = engine::SceneManager::LoadSceneAsync(kEmptyScenePath, engine::LoadSceneMode::Single)) co_await op;
  AddCanvasConverter();
  // Done after the wait, when the Single load has replaced the old scene, so that scene no longer
  // needs its bundles.
  if (ResourceLoaderConfig::EnabledABMode()) AssetManager::AssetBundleLoader::Instance()->Release(true);
  UnloadUnusedAssets();
  RunLoadingScript();
  S().LoadingSceneState = true;
  // Lowered before the wait. A load started by the module spends its first frame idle, so its
  // bundle work runs at this priority.
  engine::BackgroundLoading::set_priority(engine::ThreadPriority::BelowNormal);
  while (S().LoadingSceneState) co_await engine::NextFrame{};
  if (callback) callback();
}

engine::Routine ResourceLoader::WaitLoadSceneAsyncWithoutLoading(SceneCallback callback, ProgressCallback progress) {
  // The load runs as a routine of its own beside this one, which then looks at the latch once per
  // frame.
  StartOnMainBehaviour(ItorLoadSceneAsyncFromLoading(std::move(progress)), "the scene load");
  S().LoadingSceneState = true;
  while (S().LoadingSceneState) co_await engine::NextFrame{};
  if (callback) callback();
}

engine::Routine ResourceLoader::ItorLoadSceneAsyncFromLoading(ProgressCallback progress) {
  RisingProgress report(std::move(progress));
  report(0.0f);
  // This wait is needed: both waiting routines set LoadingSceneState after the load may have been
  // started, and each exit below clears it. If the clear came first, in the same frame, the later
  // set would leave them waiting for good.
  co_await engine::NextFrame{};
  // Outside bundle mode nothing is loaded here; the routine only lets the waiting switch finish.
  if (!ResourceLoaderConfig::EnabledABMode()) {
    S().LoadingSceneState = false;
    co_return;
  }
  const AssetManager::AssetBundleMapPtr map = GetResMap();
  // Copied, as the preload list is below, because another switch may overwrite the shared state
  // during the waits that follow.
  const std::string target = S().willLoading;
  const AssetManager::AssetEntityPtr scene = map ? map->GetEntity(target) : nullptr;
  if (!scene) {
    engine::Console::Warning("can't find scene:" + target + "...");
    S().LoadingSceneState = false;
    co_return;
  }

  float start = 0.0f;
  const PathList preload = S().willPreload;
  if (preload && !preload->empty()) {
    S().preload_Loaded.emplace();
    const int n = static_cast<int>(preload->size());
    for (int i = 0; i < n; ++i) {
      const std::string& path = (*preload)[i];
      const AssetManager::AssetEntityPtr record = map->GetEntity(path);
      if (!record) {
        engine::Console::Warning("[load secene] can't find ab from assets:" + path);
        continue;
      }
      // Each preload gets an equal slice of the 0.8. With four of them, the second (i = 1) runs
      // from 0.2 to 0.4. One without a record is skipped and its slice is jumped over.
      start = static_cast<float>(i) * kPreloadShare / static_cast<float>(n);
      report(start);
      float shown = 0.0f;
      // Takes the latest reading below 1, not the largest one seen. It stays 0 for a bundle that
      // is already in, which then needs no catching up.
      float highest = 0.0f;
      const float end = static_cast<float>(i + 1) * kPreloadShare / static_cast<float>(n);
      const std::string bundle = record->AssetBundleName();
      const AssetManager::StepRoutinePtr load = AssetManager::AssetBundleLoader::Instance()->LoadAssetBundleAsync(bundle);
      while (load->MoveNext()) {
        const float p = AssetManager::AssetBundleLoader::Instance()->GetProgress(bundle);
        // A bundle that reads 1 is in: only progress still under way is caught up after the load.
        if (p < 1.0f) highest = p;
        // If p jumps to 0.5 in the first frame, shown becomes 0.01, and a slice from 0.2 to 0.4
        // reports 0.202.
        if (p > shown) shown = std::min(shown + kShownStep, p);
        report(start + shown * (end - start));
        co_await engine::NextFrame{};
      }
      // Plays out the rest after a fast load: from shown 0.1 to highest 0.5 takes about 40 more
      // frames.
      while (shown < highest) {
        shown = std::min(shown + kShownStep, highest);
        report(start + shown * (end - start));
        co_await engine::NextFrame{};
      }
      // A switch started meanwhile released the list; this bundle still needs its release.
      if (!S().preload_Loaded) S().preload_Loaded.emplace();
      // Recorded only once its load has ended, for ReleasePreloads to unload at the next switch.
      // The scene's own bundle is not entered here.
      S().preload_Loaded->push_back(bundle);
    }
    start = kPreloadShare;
    report(start);
  }

  // The rest is split evenly between bundle and scene. After preloads, start is 0.8 and half 0.1,
  // so the bundle covers 0.8 to 0.9 and the scene 0.9 to 1; without preloads each covers 0.5.
  const float half = (1.0f - start) * 0.5f;
  const std::string bundle = scene->AssetBundleName();
  const AssetManager::StepRoutinePtr load = AssetManager::AssetBundleLoader::Instance()->LoadAssetBundleAsync(bundle);
  while (load->MoveNext()) {
    report(start + AssetManager::AssetBundleLoader::Instance()->GetProgress(bundle) * half);
    co_await engine::NextFrame{};
  }

  // Declared outside the block so that the operation outlives the scene source.
  std::shared_ptr<engine::AsyncOperation> op;
  {
    AssetManager::BundleSceneSource source;
    op = engine::SceneManager::LoadSceneAsync(scene->AssetName(), engine::LoadSceneMode::Additive);
  }
  if (!op) {
    // Waiting on a load that never began would hold the switch for good.
    engine::Console::Error("ResourceLoader: scene '" + scene->AssetName() + "' of '" + target +
                           "' cannot be loaded from bundle '" + bundle + "'; the switch ends without it");
    S().LoadingSceneState = false;
    co_return;
  }
  while (!op->isDone()) {
    report(start + half + op->progress() * half);
    co_await engine::NextFrame{};
  }
  report(1.0f);
  // Cleared so that a later switch without a list does not load these preloads again.
  S().willPreload.reset();
  // Done before the latch opens, so the switch's callback already finds the old canvases renamed.
  MarkWillUnloadLoadingScene();
  S().LoadingSceneState = false;
}

// The target scene is loaded beside these two, so renaming their canvases leaves the name "Canvas"
// to the new scene.
void ResourceLoader::MarkWillUnloadLoadingScene() {
  RenameFirstCanvas(kLauncherSceneName, "Canvas_Launcher");
  RenameFirstCanvas(kEmptySceneName, "Canvas_Empty");
}

void ResourceLoader::UnloadLoadingScene() {
  // The additive load leaves the launcher and empty scenes in place until this call. Either may be
  // absent, hence the tests.
  if (engine::SceneManager::GetSceneByName(kLauncherSceneName))
    engine::SceneManager::UnloadSceneAsync(kLauncherScenePath);
  if (engine::SceneManager::GetSceneByName(kEmptySceneName)) engine::SceneManager::UnloadSceneAsync(kEmptyScenePath);
  // Native code has no collected heap to sweep after this: what nothing holds is freed already.
  UnloadUnusedAssets();
}

const std::string& ResourceLoader::LoadingSceneScript() { return S().LoadingSceneScript; }
void ResourceLoader::LoadingSceneScript(std::string value) { S().LoadingSceneScript = std::move(value); }
const std::string& ResourceLoader::willLoadingSceneName() { return S().willLoadingSceneName; }
// Changes only the name that is reported; the load goes by willLoading.
void ResourceLoader::willLoadingSceneName(std::string value) { S().willLoadingSceneName = std::move(value); }
bool ResourceLoader::LoadingSceneState() { return S().LoadingSceneState; }
const std::string& ResourceLoader::willLoading() { return S().willLoading; }
const ResourceLoader::PathList& ResourceLoader::willPreload() { return S().willPreload; }
const ResourceLoader::PathList& ResourceLoader::preload_Loaded() { return S().preload_Loaded; }
// Needed before a switch through the empty scene: without a provider RunLoadingScript logs an
// error and runs no module.
void ResourceLoader::SetGameLuaEnvProvider(LuaEnvProvider provider) { S().gameEnv = std::move(provider); }
