/*
 * A scene keeps no list of its roots: GetRootObjects filters the engine-wide root list by scene
 * pointer, so each call returns a fresh snapshot and rootCount walks all roots.
 */
#include "platform/scene/scene.h"

#include "platform/object/scene_object.h"
#include "platform/scene/scene_asset.h"

namespace engine {

Scene::Scene(std::string name, std::string path, std::shared_ptr<const SceneAsset> asset)
    : path_(std::move(path)), asset_(std::move(asset)) {
  set_name(std::move(name));
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> roots;
  for (SceneObject* root : SceneObject::Roots())
    if (root->scene() == this && !root->isBeingDestroyed()) roots.push_back(root);
  return roots;
}

}  // namespace engine
