// One named reference of a view: the field name under which `Node` is put
// into the view's Lua instance. An engine object so the scripts can hold it.
#pragma once

#include <string>

#include "platform/object/object.h"

class ViewNode : public engine::Object {
 public:
  ViewNode() = default;
  ViewNode(std::string name, engine::Object* node) : NodeName(std::move(name)), Node(node) {}

  std::string NodeName;
  // A scene object, a component or an asset.
  engine::Handle<engine::Object> Node;
};
