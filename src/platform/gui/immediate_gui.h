// The immediate-mode layout GUI: code running inside a GUI pass lays out
// buttons and boxes in order, and a button answers true in the pass that
// handles its click. Nothing is drawn in the headless client: each pass
// records what was laid out, and clicks are fed in from outside (a test or
// an automation agent) to be handled by the next pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ImmediateGui {
 public:
  struct Element {
    enum class Kind { Button, Box };
    Kind kind = Kind::Button;
    std::string label;
    float width = 0.0f, height = 0.0f;  // 0: stretches along that axis
    bool operator==(const Element&) const = default;
  };

  // Starts a pass: forgets the previous pass's layout and takes the clicks
  // that arrived since then.
  static void BeginPass();
  // A button; true when this pass handles a click on a button of that label.
  static bool Button(std::string_view label);
  // An empty box; a zero width or height stretches to the space available.
  static void Box(float width, float height);

  // What the current pass has laid out so far.
  static const std::vector<Element>& Elements();
  // A click on the button of that label, handled by the next pass.
  static void Click(std::string label);
};

}  // namespace engine
