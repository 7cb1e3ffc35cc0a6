/*
 * Loads, activates and unloads scenes, which are owned by one process-wide State. A path is
 * checked and resolved to a SceneAsset, by the registered sources first and the built-in resources
 * after; Activate then retires the old roots in Single mode, makes the Scene and builds its
 * objects. LoadScene does this within the call, while LoadSceneAsync posts it to the main thread
 * dispatcher. Roots refer to their Scene by plain pointer, so they are detached or moved before a
 * Scene is freed.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/safe_relative_path.h"
#include "platform/assets/resources.h"
#include "platform/console/console.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/object/scene_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_asset.h"

namespace engine {
namespace {

// The using declarations let the code below drive the operation, while callers receive it as a
// plain AsyncOperation.
class SceneOperation final : public AsyncOperation {
 public:
  using AsyncOperation::Complete;
  using AsyncOperation::SetProgress;
};

struct State {
  std::vector<std::unique_ptr<Scene>> scenes;  // in load order
  std::unique_ptr<Scene> survivors;           // hidden home of objects that outlive single loads
  Scene* active = nullptr;
  std::vector<std::pair<int, SceneManager::SceneSource>> sources;
  int next_source = 1;
  uint64_t generation = 0;  // moves on at Reset: queued steps of older operations do nothing
};

// Never destroyed: scenes are engine objects, and the object table may be gone
// by the time static destructors would reach them.
State& S() {
  static State* state = new State;
  return *state;
}

// Updates both records of the active scene together; writing S().active alone would leave
// SceneObject's default on an old, possibly freed scene.
void SetActive(Scene* scene) {
  S().active = scene;
  SceneObject::SetDefaultScene(scene);
}

std::shared_ptr<SceneAsset> Resolve(std::string_view path) {
  const std::optional<std::string> safe = SafeRelativePath(path);
  if (!safe || safe->empty()) {
    Console::Error("SceneManager: refused scene path '" + std::string(path) + "'");
    return nullptr;
  }
  // Sources are asked in the order they were added and the first asset wins, so a source can take
  // precedence over a built-in scene with the same path.
  for (const auto& [id, source] : S().sources)
    if (std::shared_ptr<SceneAsset> asset = source(*safe)) return asset;
  if (auto asset = AssetCast<SceneAsset>(Resources::LoadFile(*safe + ".scene"))) return asset;
  Console::Error("SceneManager: scene '" + std::string(path) +
                 "' cannot be loaded: no scene source has it and it is not a built-in scene");
  return nullptr;
}

// "InternalRes/Launcher" and "Assets/Res/Scenes/Main.scene" name the scenes "Launcher" and "Main".
std::string SceneName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "Main.scene" has 10 characters and is cut to 4, "Main". The size test keeps a name that is
  // just ".scene" from becoming empty.
  if (name.size() > 6 && name.ends_with(".scene")) name.resize(name.size() - 6);
  return name;
}

// Runs `step` at the end of the frame unless the manager was reset meanwhile.
void AtEndOfFrame(std::function<void()> step) {
  // The generation is captured when posting and compared when running: a step posted in generation
  // 3 does nothing once Reset has moved on to 4.
  MainThreadDispatcher::Post([generation = S().generation, step = std::move(step)] {
    if (S().generation == generation) step();
  });
}

void EndRoots(const Scene* scene) {
  for (SceneObject* root : SceneObject::Roots()) {
    if (root->scene() != scene) continue;
    // Detached first because the caller frees the Scene right away, while Destroy leaves the
    // object in place until later.
    root->set_scene(nullptr);
    if (!root->isBeingDestroyed()) Object::Destroy(root);
  }
}

// `now`: end the old objects at once (only outside every object's callbacks).
Scene* Activate(const std::shared_ptr<SceneAsset>& asset, const std::string& path, LoadSceneMode mode, bool now) {
  State& s = S();
  if (mode == LoadSceneMode::Single) {
    // Made on the first Single load and kept outside s.scenes, so sceneCount and the lookups do
    // not see it and s.scenes.clear() does not free it.
    if (!s.survivors) s.survivors = std::make_unique<Scene>("Survivors", "", nullptr);
    for (SceneObject* root : SceneObject::Roots()) {
      if (root->scene() == s.survivors.get()) continue;
      if (root->isBeingDestroyed()) {
        root->set_scene(nullptr);  // its scene goes now; the object goes at the end of the frame
      } else if (root->surviveSceneLoad()) {
        root->set_scene(s.survivors.get());
      } else {
        root->set_scene(nullptr);
        if (now) Object::DestroyImmediate(root);
        else Object::Destroy(root);
      }
    }
    // The loop above has taken the roots out of these scenes, so they can be freed; the active
    // pointer referred to one of them and is cleared next.
    s.scenes.clear();
    SetActive(nullptr);
  }
  s.scenes.push_back(std::make_unique<Scene>(SceneName(path), path, asset));
  Scene* scene = s.scenes.back().get();
  // An additive load becomes active only when no scene is. This comes before Build, so the default
  // scene is already set while the objects are made.
  if (mode == LoadSceneMode::Single || !s.active) SetActive(scene);
  asset->tree().Build(nullptr, scene);
  return scene;
}

}  // namespace

Scene* SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
  std::shared_ptr<SceneAsset> asset = Resolve(path);
  // Passes false because the caller may be inside an object's callback, where that object must not
  // be destroyed at once. Resolve has already refused paths without a safe form, so the optional
  // holds a value.
  return asset ? Activate(asset, *SafeRelativePath(path), mode, false) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view path, LoadSceneMode mode) {
  std::shared_ptr<SceneAsset> asset = Resolve(path);
  if (!asset) return nullptr;
  auto op = std::make_shared<SceneOperation>();
  // The asset is resolved during the call, so a bad path gives null at once. The first step
  // reports 0.9 and posts the second, which completes the operation only after the scene is built.
  // The path is captured as a string because the caller's view may not last.
  AtEndOfFrame([op, asset = std::move(asset), path = *SafeRelativePath(path), mode] {
    op->SetProgress(0.9f);
    AtEndOfFrame([op, asset, path, mode] {
      Activate(asset, path, mode, true);
      op->Complete();
    });
  });
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name_or_path) {
  Scene* scene = GetSceneByPath(name_or_path);
  if (!scene) scene = GetSceneByName(name_or_path);
  if (!scene) {
    Console::Warning("SceneManager: cannot unload '" + std::string(name_or_path) + "': no such scene is loaded");
    return nullptr;
  }
  return UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  State& s = S();
  // Only addresses are compared, so a null scene also ends in the warning.
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == scene; });
  if (it == s.scenes.end()) {
    Console::Warning("SceneManager: cannot unload a scene that is not loaded");
    return nullptr;
  }
  // EndRoots finds the roots by their scene pointer, so it has to run before the erase frees the
  // scene.
  EndRoots(scene);
  s.scenes.erase(it);
  // The earliest loaded scene that remains takes over: with A, B and C loaded and A active,
  // unloading A makes B active.
  if (s.active == scene) SetActive(s.scenes.empty() ? nullptr : s.scenes.front().get());
  auto op = std::make_shared<SceneOperation>();
  AtEndOfFrame([op] { op->Complete(); });
  return op;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  State& s = S();
  if (!scene || std::none_of(s.scenes.begin(), s.scenes.end(), [&](const auto& p) { return p.get() == scene; })) {
    Console::Warning("SceneManager: only a loaded scene can be the active scene");
    return false;
  }
  SetActive(scene);
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  // If the same scene was loaded additively twice, the first one loaded is returned.
  for (const auto& scene : S().scenes)
    if (scene->name() == name) return scene.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
  for (const auto& scene : S().scenes)
    if (scene->path() == path) return scene.get();
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  const auto& scenes = S().scenes;
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index].get() : nullptr;
}

int SceneManager::AddSceneSource(SceneSource source) {
  State& s = S();
  s.sources.emplace_back(s.next_source, std::move(source));
  // Ids are not reused, and Reset leaves the counter alone, so an id from before a reset cannot
  // remove a source added later.
  return s.next_source++;
}

void SceneManager::RemoveSceneSource(int id) {
  auto& sources = S().sources;
  std::erase_if(sources, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::Reset() {
  State& s = S();
  // Roots are detached, not destroyed, before the scenes and the survivors' home are freed below.
  for (SceneObject* root : SceneObject::Roots()) root->set_scene(nullptr);
  ++s.generation;
  s.scenes.clear();
  s.survivors.reset();
  s.sources.clear();
  SetActive(nullptr);
}

}  // namespace engine
