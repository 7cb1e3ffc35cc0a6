// Every pooled class implements IReference. A pooled object is an engine
// object, so the scripts can hold it like any other native object (weakly).
#pragma once

#include "platform/object/object.h"

namespace GameEngine {

class IReference : public engine::Object {
 public:
  // Back to the pristine state; the pool calls it on every release, before
  // the object waits for its next user.
  virtual void Clear() = 0;
};

}  // namespace GameEngine
