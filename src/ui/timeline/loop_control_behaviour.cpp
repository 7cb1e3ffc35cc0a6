/*
 * Repeats a stretch of a timeline by moving the director's time back. The play hook records where
 * the clip begins; the pause hook, once the clip has run out, spends one pass and either jumps
 * back or leaves the loop. The remaining count lives in m_LoopTimesCache, so LoopTimes keeps the
 * authored value.
 */
#include "ui/timeline/loop_control_behaviour.h"

#include <memory>

#include "platform/timeline/timeline_asset.h"
#include "ui/timeline/clip_fields.h"

void LoopControlBehaviour::RegisterClipType() {
  engine::TimelineClipTypes::Register(kClipType, [](engine::TimelineClip& clip, const nlohmann::json& fields) {
    auto behaviour = std::make_unique<LoopControlBehaviour>();
    using timeline_fields::Read;
    Read(fields, kClipType, "LoopTimes", behaviour->LoopTimes);
    Read(fields, kClipType, "EnableJump", behaviour->EnableJump);
    Read(fields, kClipType, "JumpTo", behaviour->JumpTo);
    Read(fields, kClipType, "EnablePause", behaviour->EnablePause);
    Read(fields, kClipType, "Break", behaviour->Break);
    behaviour->Clip = &clip;
    clip.behaviour = std::move(behaviour);
  });
}

void LoopControlBehaviour::Inherit_OnBehaviourPlay(Playable, FrameInfo) {
  // Only the first play seeds the count. Seeding again after each jump back would keep a loop of
  // two or more passes from ending.
  if (!m_Inited) {
    m_LoopTimesCache = LoopTimes;
    m_Inited = true;
  }
  if (!Clip) return;
  Break = false;
  m_BeginTime = Clip->start;
}

void LoopControlBehaviour::Inherit_OnBehaviourPause(Playable, FrameInfo, bool end) {
  if (!end) return;
  bool repeat = true;
  // With LoopTimes 3 the count goes 3, 2, 1: the first two ends jump back and the third leaves the
  // loop.
  if (m_LoopTimesCache != -1) {
    // 0 counts as one pass.
    const int32_t before = m_LoopTimesCache == 0 ? 1 : m_LoopTimesCache;
    m_LoopTimesCache = before - 1;
    repeat = before != 1 && !Break;
  }
  if (repeat) {
    if (m_BeginTime <= 0.0) m_BeginTime = Clip->start;
    Jump(m_BeginTime);
    return;
  }
  Break = false;
  // Refilled on the way out, so a later visit to the clip loops in full again.
  m_LoopTimesCache = LoopTimes;
  if (EnableJump) {
    Jump(JumpTo);
  } else if (EnablePause) {
    if (engine::Director* pd = director()) pd->Pause();
  }
}

void LoopControlBehaviour::Jump(double seconds) {
  engine::Director* pd = director();
  if (!pd) return;
  pd->set_time(seconds);
  pd->Evaluate();
}
