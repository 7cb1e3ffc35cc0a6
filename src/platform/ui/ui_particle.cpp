/*
 * Keeps one shared registry of live particles and blocked names, and switches scene objects off or
 * on as names enter or leave it. A particle joins in Awake and leaves in OnDestroy. OnEnable
 * checks the names again, so a listed object that something else activates is switched straight
 * back off. The static calls apply each change to the particles already joined.
 */
#include "platform/ui/ui_particle.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

NameBlackList<UIParticle>& List() {
  static NameBlackList<UIParticle> list;
  return list;
}

// Set while a removal switches listed components back on: a name listed twice
// and removed once lets them on now and keeps them off when next enabled.
bool releasing = false;

}  // namespace

void UIParticle::RegisterType() { NOX_COMPONENT(UIParticle, "UI.UIParticle", Behaviour); }

void UIParticle::Awake() { List().Join(this); }
void UIParticle::OnDestroy() { List().Leave(this); }

void UIParticle::OnEnable() {
  IsInBlackList = false;
  if (!releasing && List().Contains(name())) {
    IsInBlackList = true;
    sceneObject()->SetActive(false);
  }
}

void UIParticle::LateUpdate() {
  if (!IsAllEnabled || IsInBlackList) return;
  ++refreshes_;
}

void UIParticle::AddToBlackParticle(const std::string& name) {
  List().Add(name);
  List().ForEach(
      [&](UIParticle& p) {
        if (p.name() != name) return;
        p.IsInBlackList = true;
        p.sceneObject()->SetActive(false);
      },
      true);
}

void UIParticle::RemoveFromBlackParticle(const std::string& name) {
  List().Remove(name);
  releasing = true;
  List().ForEach([&](UIParticle& p) {
    if (p.name() != name) return;
    p.IsInBlackList = false;
    p.sceneObject()->SetActive(true);
  });
  releasing = false;
}

void UIParticle::ClearBlackParticles() {
  // The names go before the objects are switched on; otherwise OnEnable would still find a listed
  // name and deactivate its object again.
  List().ClearNames();
  List().ForEach([](UIParticle& p) {
    p.IsInBlackList = false;
    p.sceneObject()->SetActive(true);
  });
}

const std::vector<std::string>& UIParticle::BlackList() { return List().names(); }

}  // namespace engine
