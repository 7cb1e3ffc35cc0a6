// Switching cameras to the overdraw view and back: the overdraw view is the
// last renderer of the current pipeline asset's list (the renderer that
// carries the overdraw feature). Shared by both debug-option containers,
// which differ in how they key the remembered renderer indices.
#pragma once

#include <cstdint>

#include "platform/render/camera.h"

namespace OverdrawView {

// The last renderer's index; -1 (the default renderer) without a pipeline
// asset or renderers.
int32_t RendererIndex();
// The camera's renderer index now (-1, the default, without pipeline data).
int32_t RendererIndexOf(const engine::Camera& camera);
// Points the camera at the renderer of that index, giving it pipeline data
// when it has none.
void SetRendererIndex(engine::Camera& camera, int32_t index);

}  // namespace OverdrawView
