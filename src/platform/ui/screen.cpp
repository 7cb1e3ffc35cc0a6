#include "platform/ui/screen.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_sleepTimeout{Screen::SystemSetting};
}  // namespace

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::set_sleepTimeout(int seconds) { g_sleepTimeout = seconds; }

}  // namespace engine
