/*
 * Registers the image type after its base, which registers its own base first.
 */
#include "platform/ui/image.h"

#include "platform/object/component_registry.h"

void engine::Image::RegisterType() {
  MaskableGraphic::RegisterType();
  NOX_COMPONENT(engine::Image, "UI.Image", engine::MaskableGraphic);
}
