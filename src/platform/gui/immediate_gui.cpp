#include "platform/gui/immediate_gui.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
  std::vector<ImmediateGui::Element> elements;
  std::vector<std::string> incoming;  // clicks for the next pass
  std::vector<std::string> handling;  // clicks of this pass
};

State& Gui() {
  static State state;
  return state;
}

}  // namespace

void ImmediateGui::BeginPass() {
  State& s = Gui();
  s.elements.clear();
  s.handling.swap(s.incoming);
  s.incoming.clear();
}

bool ImmediateGui::Button(std::string_view label) {
  State& s = Gui();
  s.elements.push_back({Element::Kind::Button, std::string(label), 0.0f, 0.0f});
  const auto it = std::find(s.handling.begin(), s.handling.end(), label);
  if (it == s.handling.end()) return false;
  s.handling.erase(it);
  return true;
}

void ImmediateGui::Box(float width, float height) {
  Gui().elements.push_back({Element::Kind::Box, {}, width, height});
}

const std::vector<ImmediateGui::Element>& ImmediateGui::Elements() { return Gui().elements; }

void ImmediateGui::Click(std::string label) { Gui().incoming.push_back(std::move(label)); }

}  // namespace engine
