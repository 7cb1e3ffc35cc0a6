// The component a download agent drives: it fetches one URI at a time and
// reports bytes, lengths, completion and errors through four handler lists.
#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/event/event_handler.h"
#include "core/pool/reference_pool.h"
#include "platform/lua/multicast.h"
#include "platform/object/behaviour.h"
#include "update/framework/download_agent_helper_event_args.h"

namespace GameEngine {

// Handlers of one helper event: native handlers compared by what they call,
// and script functions (`obj.Event:Add(fn)`, called with the sender and the
// record) after them. A record raised goes back to the pool after every
// handler ran, so a script keeps what it needs, not the record.
template <class T>
class HelperEvent : public engine::Multicast<engine::Object*, T*> {
 public:
  void Add(EventHandler<T> handler) {
    if (handler) m_Handlers.push_back(std::move(handler));
  }
  void Remove(const EventHandler<T>& handler) {
    auto it = std::find(m_Handlers.begin(), m_Handlers.end(), handler);
    if (it != m_Handlers.end()) m_Handlers.erase(it);
  }
  bool empty() const { return m_Handlers.empty() && this->Empty(); }
  void Raise(engine::Object* sender, std::unique_ptr<T> e) {
    for (size_t i = 0; i < m_Handlers.size(); ++i) {
      const EventHandler<T> handler = m_Handlers[i];
      handler(sender, *e);
    }
    this->Invoke(sender, e.get());
    ReferencePool::Release(std::move(e));
  }

 private:
  std::vector<EventHandler<T>> m_Handlers;
};

class DownloadAgentHelperBase : public engine::Behaviour {
 public:
  static void RegisterType();
  static constexpr int32_t RangeNotSatisfiableErrorCode = 416;

  HelperEvent<DownloadAgentHelperUpdateBytesEventArgs> DownloadAgentHelperUpdateBytes;
  HelperEvent<DownloadAgentHelperUpdateLengthEventArgs> DownloadAgentHelperUpdateLength;
  HelperEvent<DownloadAgentHelperCompleteEventArgs> DownloadAgentHelperComplete;
  HelperEvent<DownloadAgentHelperErrorEventArgs> DownloadAgentHelperError;

  virtual void Download(const std::string& downloadUri, const std::any& userData) = 0;
  virtual void Download(const std::string& downloadUri, int64_t fromPosition, const std::any& userData) = 0;
  virtual void Download(const std::string& downloadUri, int64_t fromPosition, int64_t toPosition,
                        const std::any& userData) = 0;
  virtual void Reset() = 0;
};

}  // namespace GameEngine
