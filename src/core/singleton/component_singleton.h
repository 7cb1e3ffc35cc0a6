// A component singleton found or made on demand: Instance takes any live T in
// the loaded scenes, or makes an object "_<TypeName>" carrying one. OnCreate
// runs each time a component of the type wakes (on the instance), OnAppQuit
// when the application quits. T derives from ComponentSingleton<T>.
#pragma once

#include <string>
#include <typeinfo>

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"

namespace Nox {

namespace detail {
// T's name as written in code, with and without its namespaces.
std::string TypeFullName(const std::type_info& type);
std::string TypeShortName(const std::type_info& type);
// A new scene object named "_" + the type's short name.
engine::SceneObject* CreateHolder(const std::type_info& type);
// Logs that no instance of the type could be made.
void ReportNoInstance(const std::type_info& type);
}  // namespace detail

template <class T>
class ComponentSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!instance_) instance_ = FindLive();
    if (!instance_) detail::CreateHolder(typeid(T))->template AddComponent<T>();
    if (!instance_) detail::ReportNoInstance(typeid(T));
    return instance_.Get();
  }

  static T* CreateInstance() {
    if (ComponentSingleton* instance = Instance()) instance->OnCreate();
    return instance_.Get();
  }

 protected:
  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
    CreateInstance();
    sceneObject()->set_surviveSceneLoad(true);
  }
  void OnApplicationQuit() override {
    instance_ = nullptr;
    OnAppQuit();
  }
  virtual void OnAppQuit() {}
  virtual void OnCreate() {}

 private:
  static T* FindLive() {
    for (engine::SceneObject* root : engine::SceneObject::Roots()) {
      if (T* found = root->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }

  static inline engine::Handle<T> instance_;
};

}  // namespace Nox
