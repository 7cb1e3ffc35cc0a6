/*
 * Registers the group under its type name, with its alpha as a named field.
 */
#include "platform/ui/canvas_group.h"

#include "platform/object/component_registry.h"

void engine::CanvasGroup::RegisterType() {
  NOX_COMPONENT(engine::CanvasGroup, "UI.CanvasGroup", engine::Behaviour).Field("alpha", &engine::CanvasGroup::alpha);
}
