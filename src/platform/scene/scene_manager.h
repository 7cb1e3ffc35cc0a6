// Loads and unloads scenes. A scene is found by its path: first in the scene
// sources that others add (a loaded bundle offers its scenes by name), then
// among the built-in scenes ("InternalRes/Launcher" is
// "builtin/InternalRes/Launcher.scene"). The scene's name is its file's name.
//
// Single mode ends every root object not flagged to survive scene loads
// (destroyed at the end of the frame, as destroys are) and every loaded scene,
// then the new scene becomes the active one; survivors move to a hidden scene
// of their own. Additive mode adds the scene and leaves the rest alone.
// New root objects join the active scene.
//
// Loads read the scene file at the call. A synchronous load builds the
// objects at once; the objects a single load ends go at the end of the frame.
// An asynchronous load reports progress 0.9 at the end of the frame it was
// started in and, at the end of the next frame, ends the old objects at once,
// builds the scene's objects and completes with progress 1. An unload ends the
// scene's objects at the end of the frame and completes then.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/async_operation.h"

namespace engine {

class Scene;
class SceneAsset;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using SceneSource = std::function<std::shared_ptr<SceneAsset>(std::string_view path)>;

  // Null (logged) when no source has the scene; nothing changes then.
  static Scene* LoadScene(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view path,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // By path or name; null (logged) when no such scene is loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name_or_path);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetSceneByPath(std::string_view path);
  static int sceneCount();
  static Scene* GetSceneAt(int index);

  static int AddSceneSource(SceneSource source);
  static void RemoveSceneSource(int id);

  // Forgets every scene and pending operation (tests, shutdown); objects are the world's to end.
  static void Reset();
};

}  // namespace engine
