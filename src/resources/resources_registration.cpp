#include "resources/resources_registration.h"

#include "resources/lua/resource_bindings.h"

void RegisterResourcesTypes() {
  static const bool registered = [] {
    BindResourceClasses();
    return true;
  }();
  (void)registered;
}
