/*
 * Keeps the shared waits in one store that is built on first use and lives until the program ends.
 * The setters assign into that store, so a reference handed out earlier shows the replaced wait.
 */
#include "core/timer/yielders.h"

#include <unordered_map>

#include "platform/engine/time.h"

namespace {

struct Waits {
  Waits() { m_TimeInterval.reserve(128); }
  std::unordered_map<float, engine::WaitSeconds> m_TimeInterval;
  engine::EndOfFrame endOfFrame;
  engine::NextFixedStep fixedUpdate;
};

Waits& State() {
  static Waits waits;
  return waits;
}

}  // namespace

const engine::WaitSeconds& Yielders::WaitForSeconds(float seconds) {
  // Map nodes keep their address through a rehash, so references returned earlier stay valid as
  // new durations are added.
  return State().m_TimeInterval.try_emplace(seconds, engine::WaitSeconds{seconds}).first->second;
}

engine::WaitRealSeconds Yielders::WaitForSecondsRealtime(float seconds) { return engine::WaitRealSeconds{seconds}; }

engine::Routine Yielders::WaitForFixedSeconds(float seconds) {
  // Fixed once, so uneven steps do not shift it; zero or negative seconds end the loop without a
  // wait.
  const float target = engine::Time::fixedTime() + seconds;
  while (engine::Time::fixedTime() < target) co_await FixedUpdate();
}

const engine::EndOfFrame& Yielders::EndOfFrame() { return State().endOfFrame; }
void Yielders::EndOfFrame(engine::EndOfFrame wait) { State().endOfFrame = wait; }
const engine::NextFixedStep& Yielders::FixedUpdate() { return State().fixedUpdate; }
void Yielders::FixedUpdate(engine::NextFixedStep wait) { State().fixedUpdate = wait; }
