// The render buffers that follow a dynamic-resolution scale: their size is the
// screen's times the scale factors.
#pragma once

namespace engine {

class ScalableBufferManager {
 public:
  static float widthScaleFactor();
  static float heightScaleFactor();
  static void ResizeBuffers(float widthScale, float heightScale);
  // Resizes asked for since the last reset (tests read it).
  static int resizeCount();
  static void Reset();
};

}  // namespace engine
