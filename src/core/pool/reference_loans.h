// Pooled objects that the scripts hold. A script's Acquire has no owner on
// the native side to hand the object to, so it is kept here until the script
// gives it back (ReferencePool.Release, or firing it as an event's
// arguments). Only what was lent can be given back: a script that releases
// an object it does not hold (the arguments of an event being handled) is
// refused instead of queueing that object twice.
#pragma once

#include <memory>

#include "core/pool/i_reference.h"

namespace GameEngine {

class ReferenceLoans {
 public:
  // The object, now held for the scripts.
  static IReference* Lend(std::unique_ptr<IReference> reference);
  // The object back, or null when it is not on loan.
  static std::unique_ptr<IReference> Reclaim(const IReference* reference);
  static int Count();
};

}  // namespace GameEngine
