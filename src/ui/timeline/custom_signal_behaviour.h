// The behaviour of a signal clip: when the timeline reaches the clip it calls
// the script function registered with SignalManager for its director and
// message name, at the clip's start or, with ExecAtBeginFrame false, when the
// time reaches the clip's end.
#pragma once

#include <string>

#include "ui/timeline/playable_behaviour_base.h"

class CustomSignalBehaviour : public PlayableBehaviourBase {
 public:
  // The clip type name timeline assets use for signal clips.
  static constexpr const char* kClipType = "CustomSignalClip";
  // Lets timeline assets hold signal clips (fields MsgName, Params,
  // ExecAtBeginFrame, PauseAfterExec).
  static void RegisterClipType();

  std::string MsgName;
  std::string Params;
  bool ExecAtBeginFrame = true;
  bool PauseAfterExec = false;

 protected:
  void Inherit_OnBehaviourPlay(Playable playable, FrameInfo info) override;
  void Inherit_OnBehaviourPause(Playable playable, FrameInfo info, bool end) override;

 private:
  void Fire();
};
