// The recording render pipeline. Once a frame, after the late updates, it
// draws every enabled base camera in increasing depth, each followed by the
// overlay cameras of its stack. Per camera: the begin-camera-rendering
// callbacks run (they may still change the camera's renderer), the volume
// stack is updated for the camera's volume layers, a "SetupCamera" buffer
// sets its own view and projection, and its renderer (from the current
// pipeline asset) runs its passes into the frame's record of executed
// command buffers. A base camera with a renderer ends its stack with a
// "FinalBlit" of the camera colour to the camera's target. Nothing reaches a
// screen; tests and --dump-frame read the record.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/render/render_context.h"

namespace engine {

class Camera;
class CameraPipelineData;

class RenderPipeline {
 public:
  static void RenderFrame();
  // The buffers executed by the last frame, in order.
  static std::span<const RecordedBuffer> lastFrame();

  // Called for each camera about to render, before its renderer is chosen.
  using CameraCallback = std::function<void(RenderContext&, Camera&)>;
  static int AddBeginCameraRendering(CameraCallback callback);
  static void RemoveBeginCameraRendering(int id);

  // The volume stack's update for a camera, given its volume layer mask; run
  // before the camera's passes. One hook; an empty function removes it.
  using VolumeUpdate = std::function<void(Camera&, uint32_t volumeLayerMask)>;
  static void SetVolumeUpdate(VolumeUpdate update);
};

}  // namespace engine
