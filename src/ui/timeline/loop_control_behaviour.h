// The behaviour of a loop clip: when the time reaches the clip's end it jumps
// the director back to the clip's start until the clip has played LoopTimes
// passes (-1: without end), then jumps to JumpTo, pauses, or lets the
// timeline play on. A count of 0 plays one pass, as 1 does.
#pragma once

#include <cstdint>

#include "ui/timeline/playable_behaviour_base.h"

class LoopControlBehaviour : public PlayableBehaviourBase {
 public:
  // The clip type name timeline assets use for loop clips.
  static constexpr const char* kClipType = "LoopControlClip";
  // Lets timeline assets hold loop clips (fields LoopTimes, EnableJump,
  // JumpTo, EnablePause, Break).
  static void RegisterClipType();

  int32_t LoopTimes = -1;
  bool EnableJump = false;
  double JumpTo = 0.0;
  bool EnablePause = false;
  bool Break = false;
  double m_BeginTime = -1.0;
  int32_t m_LoopTimesCache = -1;
  bool m_Inited = false;

 protected:
  void Inherit_ResetData() override { m_LoopTimesCache = LoopTimes; }
  void Inherit_OnBehaviourPlay(Playable playable, FrameInfo info) override;
  void Inherit_OnBehaviourPause(Playable playable, FrameInfo info, bool end) override;

 private:
  // Sets the director's time and evaluates it at once.
  void Jump(double seconds);
};
