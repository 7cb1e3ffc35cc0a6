/*
 * Init takes a snapshot of the graphics to drive; before it runs, Cull and SetClipRect act on the
 * proxy alone, and graphics added later are reached only after another Init.
 */
#include "ui/effects/clip_proxy.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void ClipProxy::RegisterType() {
  NOX_COMPONENT(ClipProxy, kTypeName, engine::MaskableGraphic).RefList("_manualMaskables", &ClipProxy::_manualMaskables);
}

void ClipProxy::Init() {
  maskables_.clear();
  if (!_manualMaskables.empty()) {
    maskables_ = _manualMaskables;
    return;
  }
  for (engine::MaskableGraphic* g : sceneObject()->GetComponentsInChildren<engine::MaskableGraphic>(false))
    maskables_.emplace_back(g);
}

void ClipProxy::Cull(const engine::Rect& clipRect, bool validRect) {
  MaskableGraphic::Cull(clipRect, validRect);
  // The list can contain the proxy, which is itself a maskable graphic on the searched object;
  // without the check against `this` the call would recurse without end.
  for (const auto& h : maskables_)
    if (engine::MaskableGraphic* g = h.Get(); g && g != this) g->Cull(clipRect, validRect);
  onCull.Invoke(clipRect.x, clipRect.y, clipRect.width, clipRect.height, validRect);
}

void ClipProxy::SetClipRect(const engine::Rect& clipRect, bool validRect) {
  MaskableGraphic::SetClipRect(clipRect, validRect);
  for (const auto& h : maskables_)
    if (engine::MaskableGraphic* g = h.Get(); g && g != this) g->SetClipRect(clipRect, validRect);
  onSetClipRect.Invoke(clipRect.x, clipRect.y, clipRect.width, clipRect.height, validRect);
}
