/*
 * Finds or builds the scene object that carries the event pool, then drives the pool from the
 * engine's callbacks. Awake supplies the manager; until then Update does nothing and Manager
 * throws.
 */
#include "core/event/event_component.h"

#include "core/collections/game_engine_exception.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

namespace GameEngine {

void EventComponent::RegisterType() {
  NOX_COMPONENT(EventComponent, "GameEngine.EventComponent", engine::Behaviour);
}

EventComponent* EventComponent::CreateGameEngineObject() {
  engine::SceneObject* root = engine::SceneObject::Find("/GameEngine");
  if (!root) {
    root = engine::SceneObject::Create("GameEngine");
    // Set only on a root made here; one that already exists keeps its own setting.
    root->set_surviveSceneLoad(true);
  }
  engine::SceneObject* event = root->FindChild("Event");
  if (!event) {
    event = engine::SceneObject::Create("Event");
    event->transform()->SetParent(root->transform(), false);
  }
  return event->GetOrAddComponent<EventComponent>();
}

void EventComponent::Awake() { m_EventManager = std::make_unique<EventManager>(); }

void EventComponent::Update() {
  // Queued handlers run inside this call, so an exception from one leaves through Update.
  if (m_EventManager) m_EventManager->Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

IEventManager& EventComponent::Manager() const {
  if (!m_EventManager) throw GameEngineException("Event manager is invalid.");
  return *m_EventManager;
}

}  // namespace GameEngine
