// A graphic that rectangular clipping parents can cull and clip: a culled
// graphic is not drawn at all, a clipped one only inside its clip rectangle
// (screen pixels). Nothing is drawn headless; the state is kept for tests
// and for the graphics that forward it.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class MaskableGraphic : public Graphic {
 public:
  static void RegisterType();

  // Culls the graphic when `validRect` and its rectangle lies outside `clipRect`.
  virtual void Cull(const Rect& clipRect, bool validRect);
  // Clips to `clipRect` when `validRect`, else draws unclipped.
  virtual void SetClipRect(const Rect& clipRect, bool validRect);

  bool culled() const { return culled_; }
  bool clipped() const { return clipped_; }
  const Rect& clipRect() const { return clip_rect_; }
  // The graphic's rectangle in screen pixels.
  Rect ScreenRect() const;

 private:
  bool culled_ = false;
  bool clipped_ = false;
  Rect clip_rect_;
};

// Clips and culls the maskable graphics below it (itself excluded) to its own
// rectangle, once a frame after the behaviours have updated.
class RectMask2D : public Behaviour {
 public:
  static void RegisterType();
  void PerformClipping();

 protected:
  void LateUpdate() override { PerformClipping(); }
};

}  // namespace engine
