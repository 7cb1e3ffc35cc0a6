/*
 * Records the buttons and boxes laid out in a GUI pass and answers button clicks, all from one
 * shared state. Click queues a label; RunPass moves the queue into the pass through BeginPass,
 * then lets the GUI behaviours lay out and claim clicks through Button. The lists stay readable
 * until the next pass begins.
 */
#include "platform/gui/immediate_gui.h"

#include "platform/ui/immediate_lines.h"

#include <algorithm>

#include "platform/gui/gui_behaviour.h"

namespace engine {
namespace {

struct State {
  std::vector<ImmediateGui::Element> elements;
  std::vector<ImmediateGui::TextBox> textBoxes;
  std::vector<std::string> incoming;  // clicks for the next pass
  std::vector<std::string> handling;  // clicks of this pass
  GuiStyle boxStyle;
  glm::vec4 color{1.0f};
  glm::vec4 contentColor{1.0f};
};

State& Gui() {
  static State state;
  return state;
}

}  // namespace

void ImmediateGui::BeginPass() {
  State& s = Gui();
  // Only the layout is cleared: colours and the box style carry over from pass to pass.
  s.elements.clear();
  s.textBoxes.clear();
  ImmediateLines::BeginPass();
  // Two queues keep a click made during a pass for the next one. Clicks that no button claimed in
  // the last pass are swapped out and dropped by the clear below.
  s.handling.swap(s.incoming);
  s.incoming.clear();
}

bool ImmediateGui::Button(std::string_view label) {
  State& s = Gui();
  s.elements.push_back({Element::Kind::Button, std::string(label), 0.0f, 0.0f});
  const auto it = std::find(s.handling.begin(), s.handling.end(), label);
  if (it == s.handling.end()) return false;
  // One click answers one button: with a single "OK" click and two "OK" buttons, only the first
  // laid out returns true.
  s.handling.erase(it);
  return true;
}

void ImmediateGui::Box(float width, float height) {
  Gui().elements.push_back({Element::Kind::Box, {}, width, height});
}

void ImmediateGui::Box(std::string_view text, const GuiStyle& style) {
  State& s = Gui();
  s.textBoxes.push_back({std::string(text), false, {}, style, s.color, s.contentColor});
}

void ImmediateGui::Box(const Rect& rect, std::string_view text) { Box(rect, text, Gui().boxStyle); }

void ImmediateGui::Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
  State& s = Gui();
  // Style and colours are copied in, so changing them later affects only boxes drawn afterwards.
  s.textBoxes.push_back({std::string(text), true, rect, style, s.color, s.contentColor});
}

GuiStyle& ImmediateGui::boxStyle() { return Gui().boxStyle; }
glm::vec4 ImmediateGui::color() { return Gui().color; }
void ImmediateGui::set_color(const glm::vec4& color) { Gui().color = color; }
glm::vec4 ImmediateGui::contentColor() { return Gui().contentColor; }
void ImmediateGui::set_contentColor(const glm::vec4& color) { Gui().contentColor = color; }

void ImmediateGui::RunPass() {
  BeginPass();
  GuiBehaviour::RunAll();
}

void ImmediateGui::Reset() { Gui() = State{}; }

const std::vector<ImmediateGui::Element>& ImmediateGui::Elements() { return Gui().elements; }
const std::vector<ImmediateGui::TextBox>& ImmediateGui::TextBoxes() { return Gui().textBoxes; }

void ImmediateGui::Click(std::string label) { Gui().incoming.push_back(std::move(label)); }

}  // namespace engine
