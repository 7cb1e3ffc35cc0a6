// Process-wide instance of a plain class, made on first use.
//
// Main-thread managers derive from this (`class GameConfigInfo : public
// Singleton<GameConfigInfo>`, with `friend class Singleton<GameConfigInfo>`
// when the constructor is private). Callers hold the shared pointer only while
// they use it: `Destroy` drops the instance and the next `Instance` makes a
// fresh one, while a caller still holding the old one keeps it alive until it
// lets go.
#pragma once

#include <memory>

#include "core/singleton/lazy_instance.h"

template <class T>
class Singleton {
 public:
  static std::shared_ptr<T> Instance() {
    return instance_.Get([] { return std::shared_ptr<T>(new T()); });
  }

  // True while an instance exists; never makes one.
  static bool Exists() { return instance_.Exists(); }

  // The dropped object is not told.
  static void Destroy() { instance_.Reset(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static inline LazyInstance<T> instance_;
};
