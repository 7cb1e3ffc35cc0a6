// A loaded scene: its name ("Launcher"), the path it was loaded by
// ("InternalRes/Launcher") and its root objects. Scenes are owned by the
// SceneManager; hold them through Handle<Scene>, which reads null once the
// scene is unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/object.h"

namespace engine {

class SceneAsset;
class SceneObject;

class Scene final : public Object {
 public:
  Scene(std::string name, std::string path, std::shared_ptr<const SceneAsset> asset);

  const std::string& path() const { return path_; }
  // Root objects in root order, those already being destroyed left out.
  std::vector<SceneObject*> GetRootObjects() const;
  int rootCount() const { return static_cast<int>(GetRootObjects().size()); }

 private:
  std::string path_;
  std::shared_ptr<const SceneAsset> asset_;  // keeps what the scene's objects reference alive
};

}  // namespace engine
