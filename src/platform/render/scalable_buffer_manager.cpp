/*
 * Keeps the width and height scale factors and a count of resize calls in one shared state.
 * ResizeBuffers only stores and counts, even for unchanged factors; Reset restores scale 1 and
 * count 0.
 */
#include "platform/render/scalable_buffer_manager.h"

namespace engine {
namespace {

struct Buffers {
  float width = 1.0f;
  float height = 1.0f;
  int resizes = 0;
};

Buffers& State() {
  static Buffers buffers;
  return buffers;
}

}  // namespace

float ScalableBufferManager::widthScaleFactor() { return State().width; }
float ScalableBufferManager::heightScaleFactor() { return State().height; }

void ScalableBufferManager::ResizeBuffers(float widthScale, float heightScale) {
  Buffers& s = State();
  s.width = widthScale;
  s.height = heightScale;
  ++s.resizes;
}

int ScalableBufferManager::resizeCount() { return State().resizes; }
void ScalableBufferManager::Reset() { State() = Buffers{}; }

}  // namespace engine
