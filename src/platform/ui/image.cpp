#include "platform/ui/image.h"

#include "platform/object/component_registry.h"

void engine::Image::RegisterType() {
  Graphic::RegisterType();
  NOX_COMPONENT(engine::Image, "UI.Image", engine::Graphic);
}
