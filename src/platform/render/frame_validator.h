// Checks a recorded frame for faults no device would forgive: a temporary
// target not released in the frame that got it, one used (as a target, a
// blit's source or destination, or a global texture) before it was got or
// after its release, a target smaller than one pixel, and a draw or blit that
// names a pass its material's shader does not have (or a material that is gone).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/render/render_context.h"

namespace engine {

// One line per fault, in the order met; empty for a sound frame.
std::vector<std::string> ValidateFrame(std::span<const RecordedBuffer> frame);

}  // namespace engine
