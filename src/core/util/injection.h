// A named object reference that a component carries in its stored data.
// An engine object so the scripts can hold one; copies are new objects.
#pragma once

#include <string>

#include "platform/object/scene_object.h"

class Injection : public engine::Object {
 public:
  Injection() = default;
  Injection(const Injection& other) : engine::Object(), name(other.name), value(other.value) {}
  Injection& operator=(const Injection& other) {
    name = other.name;
    value = other.value;
    return *this;
  }

  std::string name;
  engine::Handle<engine::SceneObject> value;
};
