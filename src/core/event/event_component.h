// The engine component that owns one event manager and updates it once a
// frame. The download component fires its events on the one found on the
// child "Event" of the scene object "GameEngine"; CreateGameEngineObject
// makes that object at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "core/event/event_manager.h"
#include "platform/object/behaviour.h"

namespace GameEngine {

class EventComponent : public engine::Behaviour {
 public:
  static void RegisterType();
  // The component on "GameEngine/Event", made (with both objects, kept
  // across scene loads) when there is none yet.
  static EventComponent* CreateGameEngineObject();

  // Every member below throws GameEngineException before the component has
  // woken: there is no manager to forward to yet.
  int32_t EventHandlerCount() const { return Manager().EventHandlerCount(); }
  int32_t EventCount() const { return Manager().EventCount(); }
  int32_t Count(int32_t id) const { return Manager().Count(id); }
  bool Check(int32_t id, const IEventManager::Handler& handler) const { return Manager().Check(id, handler); }
  void Subscribe(int32_t id, IEventManager::Handler handler) { Manager().Subscribe(id, std::move(handler)); }
  void Unsubscribe(int32_t id, const IEventManager::Handler& handler) { Manager().Unsubscribe(id, handler); }
  void SetDefaultHandler(IEventManager::Handler handler) { Manager().SetDefaultHandler(std::move(handler)); }
  void Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> e) { Manager().Fire(sender, std::move(e)); }
  void FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> e) { Manager().FireNow(sender, std::move(e)); }

  // The manager (its Priority for the scripts), null before the component wakes.
  EventManager* eventManager() const { return m_EventManager.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  IEventManager& Manager() const;

  std::unique_ptr<EventManager> m_EventManager;
};

}  // namespace GameEngine
