/*
 * Start takes ownership of a routine, runs it to its first wait and files it as an entry; RunPhase
 * then steps the entries in starting order until they end or are stopped. Stopping only marks an
 * entry, and Sweep erases marked ones once no walk is in progress. The two serials are separate
 * from the entries: they count frame points, and waits compare against them.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t g_end_of_frame_serial = 0;
uint64_t g_fixed_step_serial = 0;

}  // namespace

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler scheduler;
  return scheduler;
}

uint64_t RoutineScheduler::endOfFrameSerial() { return g_end_of_frame_serial; }
uint64_t RoutineScheduler::fixedStepSerial() { return g_fixed_step_serial; }
void RoutineScheduler::BeginEndOfFrame() { ++g_end_of_frame_serial; }
void RoutineScheduler::BeginFixedStep() { ++g_fixed_step_serial; }

RoutineRef RoutineScheduler::Start(const Behaviour* owner, Routine routine) {
  // Ids begin at 1, so the default reference with id 0 means that nothing was started.
  if (!routine.valid() || routine.done()) return {};
  entries_.push_back(std::make_unique<Entry>(Entry{next_id_++, owner, std::move(routine)}));
  Entry* e = entries_.back().get();
  const RoutineRef ref{e->id};
  e->running = true;
  ++walking_;  // the first step may start or stop routines; keep entries in place
  const bool more = e->routine.Step(RoutinePhase::Manual);
  --walking_;
  e->running = false;
  // If the routine stopped itself during the step, its frame was left alone; with running now
  // false, this second StopEntry destroys it.
  if (!more || e->stopped) StopEntry(*e);
  Sweep();
  return ref;
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
  for (const auto& e : entries_) {
    if (e->id == id && !e->stopped) return e.get();
  }
  return nullptr;
}

void RoutineScheduler::StopEntry(Entry& e) {
  e.stopped = true;
  dirty_ = true;
  // A coroutine frame must not be destroyed while its body is executing, so a running one is left
  // to the Start or RunPhase call that is stepping it.
  if (!e.running) e.routine = Routine();
}

void RoutineScheduler::Stop(RoutineRef routine) {
  if (Entry* e = FindEntry(routine.id)) StopEntry(*e);
  Sweep();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  bool any = false;
  for (const auto& e : entries_) {
    if (e->owner == owner && !e->stopped) {
      StopEntry(*e);
      any = true;
    }
  }
  if (any) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineRef routine) const { return FindEntry(routine.id) != nullptr; }

std::size_t RoutineScheduler::size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::RunPhase(RoutinePhase phase) {
  ++walking_;
  // The count is taken up front, so routines started during the walk, which have already taken
  // their first step, are not stepped again in this phase.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry* e = entries_[i].get();
    if (e->stopped) continue;
    e->running = true;
    const bool more = e->routine.Step(phase);
    e->running = false;
    if (!more || e->stopped) StopEntry(*e);
  }
  --walking_;
  Sweep();
}

void RoutineScheduler::Clear() {
  // Destroying a frame may run destructors that stop other routines.
  std::vector<std::unique_ptr<Entry>> old = std::move(entries_);
  entries_.clear();
  old.clear();
  dirty_ = false;
}

void RoutineScheduler::Sweep() {
  // Erasing would shift the indices RunPhase walks by. It is a count because walks nest: a Start
  // inside RunPhase goes from 1 to 2 and back to 1, so its Sweep does nothing and RunPhase's own
  // erases at 0.
  if (walking_ > 0 || !dirty_) return;
  std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
  dirty_ = false;
}

}  // namespace engine
