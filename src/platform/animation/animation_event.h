// The record an animation event carries: where on its clip it sits, the
// receiver method it names and its parameters. Clips keep their own records;
// receivers get a copy made when the event fires, as engines hand them out.
#pragma once

#include <string>

#include "platform/object/object.h"

namespace engine {

class AnimationEvent final : public Object {
 public:
  AnimationEvent() = default;
  AnimationEvent(float atTime, std::string function, std::string parameter = {})
      : time(atTime), functionName(std::move(function)), stringParameter(std::move(parameter)) {}

  void CopyFrom(const AnimationEvent& other) {
    time = other.time;
    functionName = other.functionName;
    stringParameter = other.stringParameter;
    floatParameter = other.floatParameter;
    intParameter = other.intParameter;
  }

  float time = 0.0f;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

}  // namespace engine
