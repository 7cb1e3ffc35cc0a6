/*
 * Registers the marker component under its type name, with no fields.
 */
#include "ui/facade/ui_editor.h"

#include "platform/object/component_registry.h"

void UIEditor::RegisterType() { NOX_COMPONENT(UIEditor, kTypeName, engine::Behaviour); }
