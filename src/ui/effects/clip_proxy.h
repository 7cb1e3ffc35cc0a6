// Lets graphics elsewhere in the hierarchy follow the rectangular clip that
// the proxy's clipping parent applies to the proxy: every cull and clip the
// proxy gets it passes on to its graphics, then raises its event (the
// rectangle as x, y, width, height and the valid-rectangle flag).
#pragma once

#include <vector>

#include "platform/lua/multicast.h"
#include "platform/ui/maskable_graphic.h"

using ClippableEvent = engine::Multicast<float, float, float, float, bool>;

class ClipProxy : public engine::MaskableGraphic {
 public:
  static constexpr const char* kTypeName = "ClipProxy";
  static void RegisterType();

  std::vector<engine::Handle<engine::MaskableGraphic>> _manualMaskables;
  ClippableEvent onCull;
  ClippableEvent onSetClipRect;

  // The graphics to forward to: the manual ones when there are any, else
  // every active maskable graphic on the object and below it.
  void Init();
  void Cull(const engine::Rect& clipRect, bool validRect) override;
  void SetClipRect(const engine::Rect& clipRect, bool validRect) override;
  const std::vector<engine::Handle<engine::MaskableGraphic>>& maskables() const { return maskables_; }

 private:
  std::vector<engine::Handle<engine::MaskableGraphic>> maskables_;
};
