/*
 * Keeps a behaviour's enabled switch and its marks for unused callbacks, and forwards the rest:
 * list membership goes to World, coroutine-like routines to RoutineScheduler and delayed calls to
 * InvokeScheduler. Both schedulers are given the behaviour itself, which ties the work to it.
 */
#include "platform/object/behaviour.h"

#include "platform/console/console.h"
#include "platform/engine/invoke_scheduler.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/object/scene_object.h"
#include "platform/object/world.h"

namespace engine {

void Behaviour::RegisterType() {
  NOX_COMPONENT(Behaviour, "Behaviour", Component).Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
}

Behaviour::~Behaviour() {
  // Normally already off every list (destroy disables first); a behaviour
  // freed some other way must not stay behind as a dangling entry.
  if (start_index_ >= 0 || update_index_ >= 0 || late_index_ >= 0 || fixed_index_ >= 0) World::Get().Forget(this);
}

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed here, so World works from the new value; setting the same value
  // again never gets this far.
  World::Get().RefreshBehaviour(this);
}

void Behaviour::FixedUpdate() { World::Get().MarkUnused(this, kNoFixedUpdate); }
void Behaviour::Update() { World::Get().MarkUnused(this, kNoUpdate); }
void Behaviour::LateUpdate() { World::Get().MarkUnused(this, kNoLateUpdate); }

void Behaviour::ResumeFrameCallbacks() {
  if (unused_ == 0) return;
  // All three marks are cleared together, so a callback that still has no override can run its
  // base version and be marked again.
  unused_ = 0;
  World::Get().ResumeFrameCallbacks(this);
}

RoutineRef Behaviour::StartRoutine(Routine routine) {
  const SceneObject* o = sceneObject();
  // A disabled behaviour on an active object passes this test, since enabled is not consulted.
  if (!o || !o->activeInHierarchy() || isBeingDestroyed()) {
    Console::Warning("Routine couldn't be started on '" + name() + "': the object is inactive or being destroyed");
    return {};
  }
  return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineRef routine) { RoutineScheduler::Get().Stop(routine); }
void Behaviour::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

void Behaviour::Invoke(std::string_view method, float delay) {
  if (isBeingDestroyed()) return;
  InvokeScheduler::Get().Add(*this, method, delay);
}
void Behaviour::CancelInvoke() { InvokeScheduler::Get().Cancel(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) {
  // An empty name equals the {} that the overload without a name passes to mean every call, so it
  // is dropped here rather than cancelling everything.
  if (!method.empty()) InvokeScheduler::Get().Cancel(*this, method);
}
bool Behaviour::IsInvoking() const { return InvokeScheduler::Get().Has(*this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const {
  return !method.empty() && InvokeScheduler::Get().Has(*this, method);
}

}  // namespace engine
