/*
 * Makes the node holder known to the component registry by name.
 */
#include "scripting/view/view_node_behaviour.h"

#include "platform/object/component_registry.h"

void ViewNodeBehaviour::RegisterType() { NOX_COMPONENT(ViewNodeBehaviour, "ViewNodeBehaviour", engine::Behaviour); }
