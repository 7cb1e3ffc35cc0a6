// The hub between signal clips and the scripts: a registration is keyed by
// the director's hash code and a message name, and a signal calls the one
// function registered under its key.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/object/object.h"
#include "platform/timeline/director.h"

class PlayableBehaviourBase;

class SignalManager {
 public:
  using Callback = std::function<void(PlayableBehaviourBase*, const std::string&)>;

  SignalManager() = default;

  static std::map<std::string, std::pair<engine::Handle<engine::Director>, int64_t>> KVWithIDs;
  static std::map<int64_t, Callback> Event;
  static int64_t Seq;
  static int64_t NeedResetCnt;

  // The id of the registration, -1 (nothing stored) for a missing director,
  // message name or callback.
  static int64_t Register(engine::Director* director, const std::string& msgName, Callback callback);
  static void Notify(engine::Director* director, const std::string& msgName, PlayableBehaviourBase* behaviour,
                     const std::string& text);
  static void Remove(int64_t id);
  static void RemoveAll();
  // Replaces the registrations' keys and ids (the scripts' write of
  // KVWithIDs); a key already there keeps its director. Event is untouched.
  static void ReplaceIds(const std::map<std::string, int64_t>& ids);

  static std::string KeyOf(const engine::Director* director, const std::string& msgName);

 private:
  // Renumbers the live registrations from 0 once the ids near their limit.
  static void Reset();
};
