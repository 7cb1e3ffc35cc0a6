#include "ui/canvas/ui_coordinate_convertor.h"

#include "platform/object/component_registry.h"

namespace Foundation::UI {
namespace {
engine::Handle<UICoordinateConvertor> g_instance;
}  // namespace

void UICoordinateConvertor::RegisterType() {
  NOX_COMPONENT(UICoordinateConvertor, kTypeName, engine::Behaviour);
}

UICoordinateConvertor* UICoordinateConvertor::instance() { return g_instance.Get(); }

void UICoordinateConvertor::Awake() {
  if (!g_instance) g_instance = this;
  canvasTrans_ = transform();
}

void UICoordinateConvertor::OnDestroy() {
  if (g_instance.Get() == this) g_instance = nullptr;
}

}  // namespace Foundation::UI
