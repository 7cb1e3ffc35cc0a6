// Each engine callback runs on its own: an exception thrown by one
// behaviour's callback (or posted work, or a routine) is logged with what
// threw where, and the caller goes on.
#pragma once

#include <exception>

#include "platform/object/object.h"

namespace engine {

// Runs `fn`; an exception is handed to `report` as its message text and
// answered with false.
template <class Fn, class Report>
bool RunGuarded(Fn&& fn, Report&& report) noexcept {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("a non-standard exception");
  }
  return false;
}

// `component` may be gone by the time its callback has thrown.
void ReportCallbackException(ObjectRef component, const char* callback, const char* what);

template <class Fn>
void CallGuarded(const Object& component, const char* callback, Fn&& fn) noexcept {
  const ObjectRef ref = component.Ref();
  RunGuarded(fn, [&](const char* what) { ReportCallbackException(ref, callback, what); });
}

}  // namespace engine
