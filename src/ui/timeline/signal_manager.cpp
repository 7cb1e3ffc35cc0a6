/*
 * Routes a named signal to one callback in two steps: KVWithIDs leads from director and message
 * name to an id, and Event leads from that id to the callback. Register fills both maps and Notify
 * walks them in that order. The state is static and has no lock, so calls from different threads
 * must not overlap.
 */
#include "ui/timeline/signal_manager.h"

#include "platform/console/console.h"

std::map<std::string, std::pair<engine::Handle<engine::Director>, int64_t>> SignalManager::KVWithIDs;
std::map<int64_t, SignalManager::Callback> SignalManager::Event;
int64_t SignalManager::Seq = 0;
int64_t SignalManager::NeedResetCnt = 0x3fffffffffffffff;

// Director id 12 and message Open give 12-Open, so one message name can serve several directors.
std::string SignalManager::KeyOf(const engine::Director* director, const std::string& msgName) {
  return std::to_string(director->GetInstanceID()) + "-" + msgName;
}

int64_t SignalManager::Register(engine::Director* director, const std::string& msgName, Callback callback) {
  if (msgName.empty() || !director || !callback) return -1;
  if (Seq > NeedResetCnt) Reset();
  const std::string key = KeyOf(director, msgName);
  int64_t id;
  if (const auto it = KVWithIDs.find(key); it != KVWithIDs.end()) {
    engine::Console::Warning("signal name:" + key + " already exists, the value will be override by the new value");
    // The key keeps its id and only the callback changes, so an id handed out earlier now stands
    // for the new callback.
    id = it->second.second;
  } else {
    id = Seq++;
    KVWithIDs.emplace(key, std::make_pair(engine::Handle<engine::Director>(director), id));
  }
  Event[id] = std::move(callback);
  return id;
}

// Builds fresh maps and drops keys whose callback is missing or empty. New ids follow key order:
// 12-A at 40 and 12-B at 7 become 0 and 1, and Seq goes on from 2.
void SignalManager::Reset() {
  decltype(KVWithIDs) keys;
  decltype(Event) events;
  int64_t counter = 0;
  for (const auto& [key, entry] : KVWithIDs) {
    const auto it = Event.find(entry.second);
    if (it == Event.end() || !it->second) continue;
    keys.emplace(key, std::make_pair(entry.first, counter));
    events.emplace(counter, it->second);
    ++counter;
  }
  KVWithIDs = std::move(keys);
  Event = std::move(events);
  Seq = counter;
}

void SignalManager::Notify(engine::Director* director, const std::string& msgName, PlayableBehaviourBase* behaviour,
                           const std::string& text) {
  if (msgName.empty() || !director || !behaviour) {
    engine::Console::Warning("Notify::::::string.IsNullOrEmpty(msgName) || pd == null || pb == null");
    return;
  }
  const auto key = KVWithIDs.find(KeyOf(director, msgName));
  if (key == KVWithIDs.end()) {
    engine::Console::Warning("signal name:" + msgName + " not exists");
    return;
  }
  const auto event = Event.find(key->second.second);
  if (event == Event.end()) {
    engine::Console::Warning("event signal name:" + msgName + " not exists");
    return;
  }
  // A copy: the callback may register or remove, which may drop this entry.
  const Callback callback = event->second;
  if (callback) callback(behaviour, text);
}

void SignalManager::Remove(int64_t id) {
  for (auto it = KVWithIDs.begin(); it != KVWithIDs.end(); ++it) {
    if (it->second.second != id) continue;
    // Erasing invalidates the iterator, so the loop has to stop right after it.
    KVWithIDs.erase(it);
    break;
  }
  Event.erase(id);
}

void SignalManager::RemoveAll() {
  Seq = 0;
  KVWithIDs.clear();
  Event.clear();
}

void SignalManager::ReplaceIds(const std::map<std::string, int64_t>& ids) {
  decltype(KVWithIDs) keys;
  for (const auto& [key, id] : ids) {
    const auto old = KVWithIDs.find(key);
    // A key not registered before gets an empty director handle. The ids are not checked against
    // Event; Notify warns when it meets one without a callback.
    keys.emplace(key, std::make_pair(old == KVWithIDs.end() ? engine::Handle<engine::Director>() : old->second.first, id));
  }
  KVWithIDs = std::move(keys);
}
