/*
 * Builds signal behaviours from timeline data and sends their message. The registered factory
 * fills the fields and passes the behaviour to its clip. The play hook and the end-of-clip pause
 * hook both lead to Fire, and ExecAtBeginFrame decides which of the two does so.
 */
#include "ui/timeline/custom_signal_behaviour.h"

#include <memory>

#include "platform/timeline/timeline_asset.h"
#include "ui/timeline/clip_fields.h"
#include "ui/timeline/signal_manager.h"

void CustomSignalBehaviour::RegisterClipType() {
  engine::TimelineClipTypes::Register(kClipType, [](engine::TimelineClip& clip, const nlohmann::json& fields) {
    auto behaviour = std::make_unique<CustomSignalBehaviour>();
    using timeline_fields::Read;
    Read(fields, kClipType, "MsgName", behaviour->MsgName);
    Read(fields, kClipType, "Params", behaviour->Params);
    Read(fields, kClipType, "ExecAtBeginFrame", behaviour->ExecAtBeginFrame);
    Read(fields, kClipType, "PauseAfterExec", behaviour->PauseAfterExec);
    // The clip is known from the start: no mixer has to hand it over.
    behaviour->Clip = &clip;
    clip.behaviour = std::move(behaviour);
  });
}

void CustomSignalBehaviour::Inherit_OnBehaviourPlay(Playable, FrameInfo) {
  if (ExecAtBeginFrame) Fire();
}

void CustomSignalBehaviour::Inherit_OnBehaviourPause(Playable, FrameInfo, bool end) {
  if (!ExecAtBeginFrame && end) Fire();
}

void CustomSignalBehaviour::Fire() {
  engine::Director* pd = director();
  // Pausing comes before the callback, so a callback that resumes the director has the last word.
  if (PauseAfterExec && pd) pd->Pause();
  SignalManager::Notify(pd, MsgName, this, Params);
}
