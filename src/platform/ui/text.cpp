#include "platform/ui/text.h"

#include "platform/object/component_registry.h"

namespace engine {

NOX_COMPONENT(Text, "UI.Text", Behaviour).Property("text", &Text::text, &Text::set_text);

}  // namespace engine
