/*
 * Keeps a list of the live GUI behaviours and runs their OnGUI. Construction appends to the list
 * and destruction erases from it, so creation order is call order.
 */
#include "platform/gui/gui_behaviour.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void engine::GuiBehaviour::RegisterType() {
  NOX_COMPONENT(engine::GuiBehaviour, "GuiBehaviour", engine::Behaviour);
}

namespace engine {
namespace {

std::vector<GuiBehaviour*>& All() {
  static std::vector<GuiBehaviour*> all;
  return all;
}

}  // namespace

GuiBehaviour::GuiBehaviour() { All().push_back(this); }

GuiBehaviour::~GuiBehaviour() { std::erase(All(), this); }

void GuiBehaviour::RunAll() {
  // By index: a callback may make or destroy GUI behaviours.
  auto& all = All();
  // The size is read again each turn, so a behaviour made by a callback runs in this same pass.
  for (size_t i = 0; i < all.size(); ++i) {
    GuiBehaviour* b = all[i];
    if (!b->isActiveAndEnabled()) continue;
    // Caught per behaviour, so one that throws a std::exception doesn't stop those after it.
    try {
      b->OnGUI();
    } catch (const std::exception& e) {
      Console::Exception("OnGUI of '" + b->name() + "' threw: " + e.what());
    }
  }
}

}  // namespace engine
