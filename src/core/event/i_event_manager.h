// What the event component forwards to its manager.
#pragma once

#include <cstdint>
#include <memory>

#include "core/event/event_handler.h"
#include "core/event/game_event_args.h"
#include "platform/object/object.h"

namespace GameEngine {

// Sets how ownership enters the event system: Fire and FireNow take the arguments by unique_ptr,
// so the caller gives them up. Handlers come by value where they are stored and by const reference
// where they are only compared. Implementations can be destroyed through this interface.
class IEventManager {
 public:
  using Handler = EventHandler<GameEventArgs>;

  virtual ~IEventManager() = default;
  virtual int32_t EventHandlerCount() const = 0;
  virtual int32_t EventCount() const = 0;
  virtual int32_t Count(int32_t id) const = 0;
  virtual bool Check(int32_t id, const Handler& handler) const = 0;
  virtual void Subscribe(int32_t id, Handler handler) = 0;
  virtual void Unsubscribe(int32_t id, const Handler& handler) = 0;
  virtual void SetDefaultHandler(Handler handler) = 0;
  virtual void Fire(engine::Object* sender, std::unique_ptr<GameEventArgs> e) = 0;
  virtual void FireNow(engine::Object* sender, std::unique_ptr<GameEventArgs> e) = 0;
};

}  // namespace GameEngine
