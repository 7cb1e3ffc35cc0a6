// Named virtual input buttons. Headless nothing presses them; a test or an
// automation agent presses one, and it reads as gone down in the next frame
// the loop runs (and only then).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Input {
 public:
  static bool GetButtonDown(std::string_view button);
  static void PressButton(std::string button);
  static void Reset();
};

}  // namespace engine
