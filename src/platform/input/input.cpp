/*
 * Holds simulated button presses, each tagged with the frame in which it counts as down.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/time.h"

namespace engine {
namespace {

std::vector<std::pair<std::string, int64_t>>& Presses() {
  static std::vector<std::pair<std::string, int64_t>> presses;
  return presses;
}

}  // namespace

bool Input::GetButtonDown(std::string_view button) {
  const int64_t frame = Time::frameCount();
  auto& presses = Presses();
  // Expired presses are removed only when some button is polled. Reading doesn't consume a live
  // press, so repeated polls within its frame agree.
  std::erase_if(presses, [frame](const auto& p) { return p.second < frame; });
  return std::any_of(presses.begin(), presses.end(),
                     [&](const auto& p) { return p.second == frame && p.first == button; });
}

// Pressed in frame 10, a button reads true in frame 11 and false in 10 and 12.
void Input::PressButton(std::string button) { Presses().emplace_back(std::move(button), Time::frameCount() + 1); }

void Input::Reset() { Presses().clear(); }

}  // namespace engine
