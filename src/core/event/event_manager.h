// The game's event pool: arguments derive from GameEventArgs, several
// handlers per id are allowed (each at most once), and an event nobody
// handles is dropped silently. An engine object, so scripts can hold one.
#pragma once

#include "core/event/event_pool.h"
#include "core/event/i_event_manager.h"
#include "platform/object/object.h"

namespace GameEngine {

class EventManager final : public engine::Object, public IEventManager {
 public:
  EventManager() : m_EventPool(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler) {}

  // Read only by the scripts.
  int32_t Priority() const { return 7; }

  int32_t EventHandlerCount() const override { return m_EventPool.EventHandlerCount(); }
  int32_t EventCount() const override { return m_EventPool.EventCount(); }
  int32_t Count(int32_t id) const override { return m_EventPool.Count(id); }
  bool Check(int32_t id, const Handler& handler) const override { return m_EventPool.Check(id, handler); }
  void Subscribe(int32_t id, Handler handler) override { m_EventPool.Subscribe(id, std::move(handler)); }
  void Unsubscribe(int32_t id, const Handler& handler) override { m_EventPool.Unsubscribe(id, handler); }
  void SetDefaultHandler(Handler handler) override { m_EventPool.SetDefaultHandler(std::move(handler)); }
  void Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> e) override {
    m_EventPool.Fire(sender, std::move(e));
  }
  void FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> e) override {
    m_EventPool.FireNow(sender, std::move(e));
  }

  void Update(float elapseSeconds, float realElapseSeconds) { m_EventPool.Update(elapseSeconds, realElapseSeconds); }
  void Shutdown() { m_EventPool.Shutdown(); }

 private:
  EventPool<GameEventArgs> m_EventPool;
};

}  // namespace GameEngine
