// The object world: owns every scene object, keeps the root order and the
// lists the frame callbacks walk, and carries out activation, parenting and
// destruction with their callbacks. Every lifecycle change goes through the
// two idempotent steps RefreshActive and RefreshBehaviour, which compare what
// an object or behaviour should be with what it last told its callbacks; a
// callback that changes state again mid-cascade only re-runs those steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/behaviour_list.h"
#include "platform/object/object.h"

namespace engine {

class Behaviour;
class Component;
class Scene;
class SceneObject;
class Transform;

class World {
 public:
  static World& Get();
  ~World();

  SceneObject* CreateObject(std::string name, bool held);
  std::vector<Transform*>& roots() { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  Scene* defaultScene() const { return default_scene_; }
  void set_defaultScene(Scene* scene) { default_scene_ = scene; }

  // Links without pose changes or callbacks (builders and parenting use it).
  void Link(Transform* child, Transform* parent);
  void Unlink(Transform* child);

  void RefreshActive(SceneObject* object);
  void RefreshBehaviour(Behaviour* behaviour);

  void DestroyObjectNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void ScheduleDestroy(Object* object, float delay);
  void RunDeferredDestroys();
  // Every object, with callbacks, then every pending destroy is forgotten.
  void DestroyAll();

  // Frame callbacks.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  // Every enabled behaviour on an object active in the hierarchy, in
  // hierarchy order; callbacks may create or destroy anything meanwhile.
  void ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);
  void MarkUnused(Behaviour* behaviour, uint8_t callback);
  // Back on the frame lists once nothing is marked unused any more.
  void ResumeFrameCallbacks(Behaviour* behaviour);
  // Takes a behaviour off every callback list (one freed outside the world's paths).
  void Forget(Behaviour* behaviour) { Unregister(behaviour); }

 private:
  struct PendingDestroy {
    ObjectRef object;
    double due;
  };

  World();
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void FreeWithoutCallbacks();
  std::vector<ObjectRef> LiveBehaviourRefs() const;

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Transform*> roots_;
  Scene* default_scene_ = nullptr;
  std::vector<PendingDestroy> pending_destroys_;
  std::vector<ObjectRef> due_destroys_;  // reused each frame
  BehaviourList starts_;
  BehaviourList updates_;
  BehaviourList late_updates_;
  BehaviourList fixed_updates_;
};

}  // namespace engine
