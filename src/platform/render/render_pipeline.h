// The recording render pipeline. Once a frame, after the late updates, it
// draws every enabled base camera in increasing depth, each followed by the
// overlay cameras of its stack: per camera the renderer's active features add
// their passes, which run in event order into the frame's record of executed
// command buffers. Nothing reaches a screen; tests read the record.
#pragma once

#include <span>

#include "platform/render/render_context.h"

namespace engine {

class RenderPipeline {
 public:
  static void RenderFrame();
  // The buffers executed by the last frame, in order.
  static std::span<const RecordedBuffer> lastFrame();
};

}  // namespace engine
