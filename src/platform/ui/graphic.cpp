/*
 * Registers the colour and raycast flag as named fields; the maskable graphic runs this before
 * registering itself.
 */
#include "platform/ui/graphic.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

void engine::Graphic::RegisterType() {
  NOX_COMPONENT(engine::Graphic, "UI.Graphic", engine::Behaviour).Field("color", &engine::Graphic::color)
      .Field("raycastTarget", &engine::Graphic::raycastTarget);
}
