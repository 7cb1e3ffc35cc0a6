// The base of event arguments. Arguments are pooled: whoever fires an event
// acquires them from the reference pool, and the event pool releases them
// once the event's handlers have run.
#pragma once

#include <cstdint>

#include "core/pool/i_reference.h"

namespace GameEngine {

class EventArgsBase : public IReference {
 public:
  // Each argument class reports one fixed event id.
  virtual int32_t Id() const = 0;
};

}  // namespace GameEngine
