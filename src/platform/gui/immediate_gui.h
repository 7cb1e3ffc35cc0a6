// The immediate-mode layout GUI: code running inside a GUI pass lays out
// buttons and boxes in order, and a button answers true in the pass that
// handles its click. Nothing is drawn in the headless client: each pass
// records what was laid out, and clicks are fed in from outside (a test or
// an automation agent) to be handled by the next pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/rect_transform.h"

namespace engine {

// How a box draws its text.
struct GuiStyle {
  enum class Alignment { UpperLeft, MiddleLeft, MiddleCenter };
  Alignment alignment = Alignment::MiddleCenter;
  int fontSize = 0;  // 0: the skin's font size
  glm::vec2 contentOffset{0.0f};
  bool operator==(const GuiStyle&) const = default;
};

class ImmediateGui {
 public:
  struct Element {
    enum class Kind { Button, Box };
    Kind kind = Kind::Button;
    std::string label;
    float width = 0.0f, height = 0.0f;  // 0: stretches along that axis
    bool operator==(const Element&) const = default;
  };
  // A box that shows a text, as drawn.
  struct TextBox {
    std::string text;
    // Boxes placed at a rectangle keep it; laid-out ones have none.
    bool placed = false;
    Rect rect;
    GuiStyle style;
    glm::vec4 color{1.0f};         // tint of the whole box
    glm::vec4 contentColor{1.0f};  // tint of its text
  };

  // Starts a pass: forgets the previous pass's layout and lines
  // (ImmediateLines) and takes the clicks that arrived since then.
  static void BeginPass();
  // A button; true when this pass handles a click on a button of that label.
  static bool Button(std::string_view label);
  // An empty box; a zero width or height stretches to the space available.
  static void Box(float width, float height);

  // A laid-out box showing `text` in `style`.
  static void Box(std::string_view text, const GuiStyle& style);
  // A box placed at `rect` (pixels from the top left).
  static void Box(const Rect& rect, std::string_view text);
  static void Box(const Rect& rect, std::string_view text, const GuiStyle& style);

  // The skin's box style: shared, so a change stays for every later box.
  static GuiStyle& boxStyle();
  static glm::vec4 color();
  static void set_color(const glm::vec4& color);
  static glm::vec4 contentColor();
  static void set_contentColor(const glm::vec4& color);

  // Runs one pass: BeginPass, then OnGUI of every enabled GUI behaviour in
  // the order they were made.
  static void RunPass();
  // Forgets the layout, pending clicks, colours and skin changes (tests).
  static void Reset();

  // What the current pass has laid out so far.
  static const std::vector<Element>& Elements();
  // The text boxes the current pass has drawn so far.
  static const std::vector<TextBox>& TextBoxes();
  // A click on the button of that label, handled by the next pass.
  static void Click(std::string label);
};

}  // namespace engine
