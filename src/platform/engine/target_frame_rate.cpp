#include "platform/engine/target_frame_rate.h"

namespace engine {
namespace {
int g_target = -1;  // main thread only
}  // namespace

int TargetFrameRate::value() { return g_target; }
void TargetFrameRate::set_value(int framesPerSecond) { g_target = framesPerSecond; }

}  // namespace engine
