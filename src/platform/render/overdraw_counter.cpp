/*
 * Keeps the last reported value and hands each report to the listeners in the order they were
 * added.
 */
#include "platform/render/overdraw_counter.h"

#include "platform/object/component_registry.h"

void engine::OverdrawCounter::RegisterType() {
  NOX_COMPONENT(engine::OverdrawCounter, "OverdrawCounter", engine::Behaviour);
}

namespace engine {

int OverdrawCounter::AddUpdateListener(UpdateListener listener) {
  // Ids start at 1, and an id is not handed out again after its removal.
  listeners_.emplace_back(++nextId_, std::move(listener));
  return nextId_;
}

void OverdrawCounter::RemoveUpdateListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void OverdrawCounter::Report(float overdraw) {
  if (!isActiveAndEnabled()) return;
  current_ = overdraw;
  // A copy: a listener may remove itself.
  const auto listeners = listeners_;
  // A listener removed by an earlier one still gets this report.
  for (const auto& [id, listener] : listeners) listener(overdraw);
}

}  // namespace engine
