#include "platform/ui/text.h"

#include "platform/object/component_registry.h"

void engine::Text::RegisterType() {
  Graphic::RegisterType();
  NOX_COMPONENT(engine::Text, "UI.Text", engine::Graphic)
      .Field("text", &engine::Text::text)
      .Field("font", &engine::Text::font);
}
