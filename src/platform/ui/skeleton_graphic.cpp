/*
 * Switches components off and on by their object's name through one list shared by all of them.
 * Components join it in Awake and leave in OnDestroy, so that a change of the names can reach
 * them. IsInBlackList gates both the animation step and the mesh count, and OnEnable tests the
 * name again, so a listed object that other code enables goes off at once.
 */
#include "platform/ui/skeleton_graphic.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"

namespace engine {
namespace {

NameBlackList<SkeletonGraphic>& List() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static NameBlackList<SkeletonGraphic> list;
  return list;
}

// Set while a removal switches listed components back on: a name listed twice
// and removed once lets them on now and keeps them off when next enabled.
bool releasing = false;

}  // namespace

void SkeletonGraphic::RegisterType() {
  Graphic::RegisterType();
  NOX_COMPONENT(SkeletonGraphic, "UI.SkeletonGraphic", Graphic).Field("timeScale", &SkeletonGraphic::timeScale);
}

void SkeletonGraphic::Awake() { List().Join(this); }
void SkeletonGraphic::OnDestroy() { List().Leave(this); }

void SkeletonGraphic::OnEnable() {
  IsInBlackList = false;
  if (!releasing && List().Contains(name())) {
    IsInBlackList = true;
    set_enabled(false);
  }
}

void SkeletonGraphic::Update(float deltaTime) {
  if (IsInBlackList) return;
  // An explicit step adds to the frame's own. With timeScale 0.5, a step of 0.02 advances the time
  // by 0.01.
  animation_time_ += deltaTime * timeScale;
}

void SkeletonGraphic::Update() { Update(Time::deltaTime()); }

void SkeletonGraphic::LateUpdate() {
  if (!IsInBlackList) ++mesh_rebuilds_;
}

void SkeletonGraphic::AddToBlackSkeleton(const std::string& name) {
  List().Add(name);
  List().ForEach(
      [&](SkeletonGraphic& g) {
        if (g.name() != name) return;
        g.IsInBlackList = true;
        g.set_enabled(false);
      },
      true);
}

void SkeletonGraphic::RemoveFromBlackSkeleton(const std::string& name) {
  List().Remove(name);
  releasing = true;
  List().ForEach([&](SkeletonGraphic& g) {
    if (g.name() != name) return;
    g.IsInBlackList = false;
    g.set_enabled(true);
  });
  releasing = false;
}

void SkeletonGraphic::ClearBlackSkeleton() {
  // The names go first, so OnEnable finds no match when the components are switched on and
  // `releasing` is not needed.
  List().ClearNames();
  List().ForEach([](SkeletonGraphic& g) {
    g.IsInBlackList = false;
    g.set_enabled(true);
  });
}

const std::vector<std::string>& SkeletonGraphic::BlackList() { return List().names(); }

}  // namespace engine
