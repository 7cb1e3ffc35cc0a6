// A marker the scripts add to objects or look for; it holds and does nothing.
#pragma once

#include "platform/object/behaviour.h"

class UIEditor : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "UIEditor";
  static void RegisterType();
};
