// Holds one named reference on a part of a view; no behaviour of its own.
#pragma once

#include "platform/object/behaviour.h"
#include "scripting/view/view_node.h"

class ViewNodeBehaviour : public engine::Behaviour {
 public:
  static void RegisterType();
  ViewNode NodeItem;
};
