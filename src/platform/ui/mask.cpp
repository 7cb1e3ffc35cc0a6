/*
 * Registers the mask type with its show flag as a named field.
 */
#include "platform/ui/mask.h"

#include "platform/object/component_registry.h"

void engine::Mask::RegisterType() {
  NOX_COMPONENT(engine::Mask, "UI.Mask", engine::Behaviour).Field("showMaskGraphic", &engine::Mask::showMaskGraphic);
}
