#include "platform/ui/text.h"

#include "platform/object/component_registry.h"

namespace engine {

void Text::RegisterType() {
  NOX_COMPONENT(Text, "UI.Text", Graphic).Property("text", &Text::text, &Text::set_text);
}

}  // namespace engine
