#include "platform/ui/image.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

void engine::Image::RegisterType() {
  NOX_COMPONENT(engine::Image, "UI.Image", engine::Behaviour).Field("color", &engine::Image::color);
}
