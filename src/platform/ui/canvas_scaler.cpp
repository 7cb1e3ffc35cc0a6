/*
 * Registers the scaler's three settings as named fields of its type; no scale is worked out here,
 * so changing one has no effect by itself.
 */
#include "platform/ui/canvas_scaler.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

void engine::CanvasScaler::RegisterType() {
  NOX_COMPONENT(engine::CanvasScaler, "UI.CanvasScaler", engine::Behaviour)
      .Field("referenceResolution", &engine::CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &engine::CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
}
