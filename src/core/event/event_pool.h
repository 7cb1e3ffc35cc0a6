// Id-keyed publish and subscribe. Per event id an ordered list of handlers;
// Fire queues an event for the next Update, FireNow handles it at once.
// Arguments are pooled: the pool takes them with Fire/FireNow and returns them
// to the reference pool once their handlers have run.
//
// Handlers may subscribe and unsubscribe (themselves or others) while an event
// is being handled: every dispatch in progress keeps a record of the handler
// it calls next, and unsubscribing moves records off the removed handler.
//
// Threads: Fire may be called from any thread; handlers run on the thread
// that calls Update or FireNow (the main thread). The queue's lock is
// re-entrant and held for the whole drain, so a handler can Fire into the
// drain it runs in. Everything else is main-thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/collections/fifo_queue.h"
#include "core/collections/game_engine_exception.h"
#include "core/collections/game_engine_multi_dictionary.h"
#include "core/event/event_args_base.h"
#include "core/event/event_handler.h"
#include "core/event/event_pool_mode.h"
#include "core/pool/reference_pool.h"
#include "platform/object/object.h"
#include "platform/text/format.h"

namespace GameEngine {

template <class T>
class EventPool {
  static_assert(std::is_base_of_v<EventArgsBase, T>, "event arguments derive from EventArgsBase");

 public:
  using Handler = EventHandler<T>;

  // A queued event. The sender is held weakly: a sender destroyed before the
  // event is handled reads as null.
  class Event : public IReference {
   public:
    static std::unique_ptr<Event> Create(engine::Object* sender, std::unique_ptr<T> e) {
      std::unique_ptr<Event> event = ReferencePool::Acquire<Event>();
      event->m_Sender = sender ? sender->Ref() : engine::ObjectRef{};
      event->m_EventArgs = std::move(e);
      return event;
    }
    engine::Object* Sender() const { return m_Sender.Get(); }
    T* EventArgs() const { return m_EventArgs.get(); }
    std::unique_ptr<T> TakeEventArgs() { return std::move(m_EventArgs); }
    void Clear() override {
      m_Sender = {};
      m_EventArgs.reset();
    }

   private:
    engine::ObjectRef m_Sender;
    std::unique_ptr<T> m_EventArgs;
  };

  explicit EventPool(EventPoolMode mode) : m_EventPoolMode(mode) {}
  EventPool(const EventPool&) = delete;
  EventPool& operator=(const EventPool&) = delete;

  // Ids that have at least one handler.
  int32_t EventHandlerCount() const { return m_EventHandlers.Count(); }
  int32_t EventCount() const { return m_EventCount.load(std::memory_order_relaxed); }
  int32_t Count(int32_t id) const { return m_EventHandlers[id].Count(); }
  bool Check(int32_t id, const Handler& handler) const { return m_EventHandlers.Contains(id, handler); }

  // Throws GameEngineException for an empty handler; a handler the mode
  // refuses is ignored.
  void Subscribe(int32_t id, Handler handler) {
    if (!handler) throw GameEngineException("Event handler is invalid.");
    if (!m_EventHandlers.Contains(id)) {
      m_EventHandlers.Add(id, std::move(handler));
    } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowMultiHandler)) {
      return;
    } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowDuplicateHandler) && Check(id, handler)) {
      return;
    } else {
      m_EventHandlers.Add(id, std::move(handler));
    }
  }

  void Unsubscribe(int32_t id, const Handler& handler) {
    for (Dispatch& d : m_CachedNodes) {
      if (d.next && d.next->Value() == handler) d.next = d.next->Next();
    }
    m_EventHandlers.Remove(id, handler);
  }

  void SetDefaultHandler(Handler handler) { m_DefaultHandler = std::move(handler); }

  void Fire(engine::Object* sender, std::unique_ptr<T> e) {
    if (!e) throw GameEngineException("Event is invalid.");
    std::unique_ptr<Event> event = Event::Create(sender, std::move(e));
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Events.Push(std::move(event));
    m_EventCount.fetch_add(1, std::memory_order_relaxed);
  }

  void FireNow(engine::Object* sender, std::unique_ptr<T> e) {
    if (!e) throw GameEngineException("Event is invalid.");
    HandleEvent(sender, std::move(e));
  }

  // Handles every queued event, and those its handlers fire meanwhile. An
  // error of a handler ends the drain; later events wait for the next Update.
  void Update(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    while (!m_Events.empty()) {
      std::unique_ptr<Event> event = m_Events.Pop();
      m_EventCount.fetch_sub(1, std::memory_order_relaxed);
      HandleEvent(event->Sender(), event->TakeEventArgs());
      ReferencePool::Release(std::move(event));
    }
  }

  // Drops the queued events; their arguments are not recycled.
  void Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Events.Clear();
    m_EventCount.store(0, std::memory_order_relaxed);
  }

  void Shutdown() {
    Clear();
    m_EventHandlers.Clear();
    // Dispatches in progress (Shutdown from a handler) end after the
    // handler that is running; their records go as they unwind.
    for (Dispatch& d : m_CachedNodes) d.next = nullptr;
    m_DefaultHandler = Handler();
  }

 private:
  using Node = GameEngineLinkedListNode<Handler>;

  // The handler a dispatch in progress calls next (null: none).
  struct Dispatch {
    const T* args;
    Node* next;
  };

  // Dispatches nest (a handler may FireNow), so their records form a stack;
  // a record goes when its dispatch ends, by an error too.
  class DispatchRecord {
   public:
    DispatchRecord(std::vector<Dispatch>& records, const T* args) : records_(records), index_(records.size()) {
      records_.push_back({args, nullptr});
    }
    ~DispatchRecord() { records_.resize(index_); }
    Node*& next() { return records_[index_].next; }

   private:
    std::vector<Dispatch>& records_;
    size_t index_;
  };

  void HandleEvent(engine::Object* sender, std::unique_ptr<T> e) {
    const int32_t id = e->Id();
    bool noHandler = false;
    typename GameEngineMultiDictionary<int32_t, Handler>::Range range;
    if (m_EventHandlers.TryGetValue(id, range)) {
      DispatchRecord record(m_CachedNodes, e.get());
      for (Node* current = range.First(); current && current != range.Terminal(); current = record.next()) {
        Node* following = current->Next();
        record.next() = following != range.Terminal() ? following : nullptr;
        // A copy, so a handler that unsubscribes itself stays alive while it runs.
        const Handler handler = current->Value();
        handler(sender, *e);
      }
    } else if (m_DefaultHandler) {
      m_DefaultHandler(sender, *e);
    } else if (!HasFlag(m_EventPoolMode, EventPoolMode::AllowNoHandler)) {
      noHandler = true;
    }
    ReferencePool::Release(std::move(e));
    if (noHandler) throw GameEngineException(engine::Format("Event '{0}' not allow no handler.", id));
  }

  GameEngineMultiDictionary<int32_t, Handler> m_EventHandlers;
  std::recursive_mutex m_Lock;
  FifoQueue<std::unique_ptr<Event>> m_Events;
  std::atomic<int32_t> m_EventCount{0};
  std::vector<Dispatch> m_CachedNodes;
  const EventPoolMode m_EventPoolMode;
  Handler m_DefaultHandler;
};

}  // namespace GameEngine
