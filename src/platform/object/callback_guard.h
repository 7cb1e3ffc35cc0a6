// Each engine callback runs on its own: an exception thrown by one
// behaviour's callback is logged with what threw where, and the frame goes on.
#pragma once

#include <exception>

#include "platform/object/object.h"

namespace engine {

class Component;

// `component` may be gone by the time its callback has thrown.
void ReportCallbackException(ObjectRef component, const char* callback, const char* what);

template <class Fn>
void CallGuarded(const Object& component, const char* callback, Fn&& fn) noexcept {
  const ObjectRef ref = component.Ref();
  try {
    fn();
  } catch (const std::exception& e) {
    ReportCallbackException(ref, callback, e.what());
  } catch (...) {
    ReportCallbackException(ref, callback, "a non-standard exception");
  }
}

}  // namespace engine
