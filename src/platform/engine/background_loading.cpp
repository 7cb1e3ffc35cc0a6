/*
 * Holds the priority in an atomic, so any thread may read or set it; it starts at BelowNormal.
 */
#include "platform/engine/background_loading.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<ThreadPriority> g_priority{ThreadPriority::BelowNormal};
}  // namespace

ThreadPriority BackgroundLoading::priority() { return g_priority.load(); }
void BackgroundLoading::set_priority(ThreadPriority priority) { g_priority.store(priority); }

}  // namespace engine
