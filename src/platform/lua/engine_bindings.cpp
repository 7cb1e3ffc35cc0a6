/*
 * Registers the engine's classes on the first call; the static turns later calls into no-ops.
 */
#include "platform/lua/engine_bindings.h"

namespace engine::lua {

void BindEngineClasses() {
  static const bool bound = [] {
    BindConsoleClasses();
    BindTimeClass();
    BindObjectClasses();
    BindTextAssetClass();
    BindTweenClasses();
    return true;
  }();
  (void)bound;
}

}  // namespace engine::lua
