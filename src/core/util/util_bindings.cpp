/*
 * Runs the registrations inside a static local's initialiser, so a repeated call binds nothing a
 * second time.
 */
#include "core/util/util_bindings.h"

void BindUtilClasses() {
  static const bool bound = [] {
    BindEngineObjectClasses();
    BindFindClasses();
    BindExtendClasses();
    BindStringClasses();
    BindColourClasses();
    BindProfilerClasses();
    BindUtilStatics();
    BindPhysicUtilClasses();
    return true;
  }();
  (void)bound;
}
