/*
 * A function-local static runs the four registrations on the first call only.
 */
#include "resources/lua/resource_bindings.h"

void BindResourceClasses() {
  static const bool bound = [] {
    BindAssetClasses();
    BindResourceLoaderClass();
    BindResourceLoaderLiteClass();
    BindResourceLoaderConfigClass();
    return true;
  }();
  (void)bound;
}
