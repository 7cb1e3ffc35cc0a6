// The root of the tween components that artists place on UI objects: a group
// number and the two hooks the engine's start and frame callbacks lead to.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"

namespace OneTween {

class OneTweenBaseComponent : public engine::Behaviour {
 public:
  static void RegisterType();

  // Tells an item's appear group (0) from its disappear group (1).
  int mGroup = 0;

  engine::SceneObject* cachedSceneObject();
  engine::Transform* cachedTransform();

  virtual void OnStart() {}
  virtual void OnUpdate() {}

 protected:
  void Start() override { OnStart(); }
  void Update() override { OnUpdate(); }

 private:
  engine::Handle<engine::SceneObject> sceneObject_;
  engine::Handle<engine::Transform> transform_;
};

// A state machine over T: a write of the current state leaves the old one,
// remembers it and enters the new one, also when both are the same.
template <class T>
class OneTweenBaseBehaviour : public OneTweenBaseComponent {
 public:
  T mPreState{};
  T mCurState() const { return state_; }
  void set_mCurState(T state) {
    ExitState(state_);
    mPreState = state_;
    state_ = state;
    EnterState(state);
  }

  virtual void EnterState(T) {}
  virtual void ExitState(T) {}

 private:
  T state_{};
};

}  // namespace OneTween
