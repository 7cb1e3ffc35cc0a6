// Process-wide instance of a framework service that worker threads may touch
// first: concurrent first uses get one object. `OnDispose` forgets the
// instance; a subclass that overrides it calls the base last.
#pragma once

#include <memory>

#include "core/singleton/lazy_instance.h"

namespace Nox {

template <class T>
class Single {
 public:
  virtual ~Single() = default;

  static std::shared_ptr<T> Instance() {
    return instance_.Get([] { return std::shared_ptr<T>(new T()); });
  }

  // Whichever object it is called on, the stored instance is forgotten; the
  // caller's own shared pointer keeps `this` alive until the call returns.
  virtual void OnDispose() { instance_.Reset(); }

 protected:
  Single() = default;

 private:
  static inline LazyInstance<T> instance_;
};

}  // namespace Nox
