// A UI text: the string a label shows. Headless nothing lays it out.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace engine {

class Text : public Behaviour {
 public:
  std::string text;
};

}  // namespace engine
