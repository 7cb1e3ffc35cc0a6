// Makes helper components: by type name on a new empty object, or from a
// template component (itself when it lives in a loaded scene and index is 0
// or less, else a copy). Naming and parenting a new object is the caller's
// business. Main thread only.
#pragma once

#include <string>

#include "core/collections/utility_assembly.h"
#include "platform/object/component.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace GameEngine {

class Helper {
 public:
  // Null when no type has the name or the type is not T or derived from it.
  template <class T>
  static T* CreateHelper(const std::string& helperTypeName, T* customHelper, int index = 0) {
    if (helperTypeName.empty()) return static_cast<T*>(FromTemplate(customHelper, index));
    Utility::Assembly::Type type = Utility::Assembly::GetType(helperTypeName);
    const engine::ComponentType* base = engine::ComponentRegistry::Of<T>();
    if (!type || !base || !type->IsA(base)) return nullptr;
    return dynamic_cast<T*>(engine::SceneObject::Create()->AddComponent(type->name()));
  }

 private:
  static engine::Component* FromTemplate(engine::Component* customHelper, int index);
};

}  // namespace GameEngine
