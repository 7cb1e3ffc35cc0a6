// A component with one process-wide instance: the first to wake wins and
// survives scene loads; a later one destroys its whole scene object, other
// components included. T derives from SingletonComponentBase<T>; a T that
// overrides Awake calls this base's first and stops when it is not Instance.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"

template <class T>
class SingletonComponentBase : public engine::Behaviour {
 public:
  // Null before the first wakes, and once it is destroyed.
  static T* Instance() { return instance_.Get(); }

 protected:
  void Awake() override {
    if (T* first = instance_.Get(); first && first != this) {
      Destroy(sceneObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    sceneObject()->set_surviveSceneLoad(true);
  }

 private:
  static inline engine::Handle<T> instance_;
};
