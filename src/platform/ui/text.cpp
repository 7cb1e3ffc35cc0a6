#include "platform/ui/text.h"

#include "platform/object/component_registry.h"

NOX_COMPONENT(engine::Text, "Text", engine::Behaviour).Field("text", &engine::Text::text);
