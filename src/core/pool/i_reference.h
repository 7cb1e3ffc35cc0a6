// Every pooled class implements IReference. A pooled object is an engine
// object, so the scripts can hold it like any other native object (weakly).
#pragma once

#include "platform/object/object.h"

namespace GameEngine {

class ReferenceType;

class IReference : public engine::Object {
 public:
  // Back to the pristine state; the pool calls it on every release, before
  // the object waits for its next user.
  virtual void Clear() = 0;

 private:
  friend class ReferenceCollection;
  friend class ReferencePool;
  // The class of an object the pool made, so its release needs no type
  // lookup; null for objects made elsewhere.
  const ReferenceType* pooled_type_ = nullptr;
};

}  // namespace GameEngine
