// The UI graphic of a 2D skeletal animation, as a stand-in: it advances an
// animation time every frame (or by an explicit step) and rebuilds its mesh
// after the frame, both counted. Graphics whose object's name is on the
// black list are disabled and, while listed, neither advance nor rebuild.
#pragma once

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/name_black_list.h"

namespace engine {

class SkeletonGraphic : public Graphic {
 public:
  static void RegisterType();

  float timeScale = 1.0f;
  bool IsInBlackList = false;

  float animationTime() const { return animation_time_; }
  int meshRebuilds() const { return mesh_rebuilds_; }
  // An update with an explicit time step.
  void Update(float deltaTime);

  static void AddToBlackSkeleton(const std::string& name);
  static void RemoveFromBlackSkeleton(const std::string& name);
  static void ClearBlackSkeleton();
  static const std::vector<std::string>& BlackList();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  float animation_time_ = 0.0f;
  int mesh_rebuilds_ = 0;
};

}  // namespace engine
