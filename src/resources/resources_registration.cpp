/*
 * Registers the resource classes, then the digest classes, on the first call only.
 */
#include "resources/resources_registration.h"

#include "resources/lua/resource_bindings.h"

void RegisterResourcesTypes() {
  static const bool registered = [] {
    BindResourceClasses();
    BindDigestClasses();
    return true;
  }();
  (void)registered;
}
