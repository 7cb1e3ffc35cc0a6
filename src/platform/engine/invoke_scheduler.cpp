/*
 * Each delayed call is stored in pending_ with a due time fixed when it is added, and RunDue moves
 * those that have come due into due_, sorts them and calls them. The method is looked up once, in
 * Add, while the target is held as an ObjectRef and resolved again just before its call, so a
 * behaviour that goes away in between is skipped. No lock guards either list.
 */
#include "platform/engine/invoke_scheduler.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/engine/invoke_table.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/object/callback_guard.h"
#include "platform/object/component_registry.h"

namespace engine {

InvokeScheduler& InvokeScheduler::Get() {
  static InvokeScheduler scheduler;
  return scheduler;
}

void InvokeScheduler::Add(Behaviour& target, std::string_view method, float delay) {
  const InvokableMethod* m = InvokeTable::Find(target, method);
  if (!m) {
    Console::Warning("Invoke of '" + std::string(method) + "' on '" + target.name() + "' (" +
                     ComponentRegistry::DisplayName(target) + ") failed: no such invokable method on its class");
    return;
  }
  // A negative delay counts as 0: at time 10.0, a delay of -2 is due at 10.0 and one of 1.5 at
  // 11.5.
  pending_.push_back(Pending{target.Ref(), m, std::string(method), Time::timeAsDouble() + std::max(delay, 0.0f),
                             next_order_++});
}

void InvokeScheduler::Cancel(const Behaviour& target, std::string_view method) {
  const ObjectRef ref = target.Ref();
  auto matches = [&](const Pending& p) { return p.target == ref && (method.empty() || p.name == method); };
  std::erase_if(pending_, matches);
  // Invocations already taken out to run this frame are dropped in place.
  for (Pending& p : due_) {
    if (matches(p)) p.target = {};
  }
}

bool InvokeScheduler::Has(const Behaviour& target, std::string_view method) const {
  const ObjectRef ref = target.Ref();
  // Looks at pending_ alone, so a method that asks about itself while RunDue is calling it gets
  // false unless it has been added again.
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.target == ref && (method.empty() || p.name == method); });
}

void InvokeScheduler::RunDue() {
  const double now = Time::timeAsDouble();
  due_.clear();
  std::size_t out = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    if (!p.target) continue;  // its behaviour is gone
    if (p.due <= now) {
      due_.push_back(std::move(p));
    } else {
      // Survivors slide down over the gaps in their old order: with A and C due out of A, B, C, D,
      // B moves to slot 0 and D to slot 1, and the resize cuts the list to 2.
      if (out != i) pending_[out] = std::move(p);
      ++out;
    }
  }
  pending_.resize(out);
  // std::sort is not stable, so calls due at the same time need the order number to run in the
  // order they were added.
  std::sort(due_.begin(), due_.end(),
            [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  // A call may use Add, which touches only pending_, or Cancel, which blanks targets here without
  // moving elements, so the index stays good.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    auto* target = static_cast<Behaviour*>(due_[i].target.Get());
    if (!target) continue;
    const InvokableMethod* m = due_[i].method;
    CallGuarded(*target, due_[i].name.c_str(), [&] { m->call(*target); });
  }
  due_.clear();
}

void InvokeScheduler::Clear() {
  pending_.clear();
  due_.clear();
}

}  // namespace engine
