/*
 * Registers the raw image with its texture as an object reference.
 */
#include "platform/ui/raw_image.h"

#include "platform/object/component_registry.h"

void engine::RawImage::RegisterType() {
  NOX_COMPONENT(engine::RawImage, "UI.RawImage", engine::Behaviour).Ref("texture", &engine::RawImage::texture);
}
