/*
 * Logs which callback threw and on what, resolving the reference only at this point, so a
 * component that is already gone is described without name or type.
 */
#include "platform/object/callback_guard.h"

#include <string>

#include "platform/console/console.h"
#include "platform/object/component.h"
#include "platform/object/component_registry.h"

namespace engine {

void ReportCallbackException(ObjectRef component, const char* callback, const char* what) {
  const auto* c = dynamic_cast<const Component*>(component.Get());
  std::string where = c ? "'" + c->name() + "' (" + ComponentRegistry::DisplayName(*c) + ")" : "a destroyed component";
  Console::Exception(std::string(callback) + " of " + where + " threw: " + what);
}

}  // namespace engine
