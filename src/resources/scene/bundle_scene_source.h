// Offers the scenes held by the bundle loader's open bundles to the scene
// manager for as long as the object lives. The scene manager reads a scene
// at the call that loads it, so a loader holds one of these around that call.
#pragma once

namespace AssetManager {

class BundleSceneSource {
 public:
  BundleSceneSource();
  ~BundleSceneSource();
  BundleSceneSource(const BundleSceneSource&) = delete;
  BundleSceneSource& operator=(const BundleSceneSource&) = delete;

 private:
  int id_;
};

}  // namespace AssetManager
