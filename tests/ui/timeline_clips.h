// Clip behaviours for the timeline tests: one that records its hooks and one
// that fires a signal at its clip's start or end.
#pragma once

#include <string>
#include <vector>

#include "ui/timeline/playable_behaviour_base.h"
#include "ui/timeline/signal_manager.h"

namespace timeline_testing {

class RecordingClip : public PlayableBehaviourBase {
 public:
  std::vector<std::string> calls;
  std::vector<bool> pauseEnds;
  bool throwOnPause = false;

 protected:
  void Inherit_OnGraphStart(Playable) override { calls.push_back("GraphStart"); }
  void Inherit_OnGraphStop(Playable) override { calls.push_back("GraphStop"); }
  void Inherit_OnBehaviourPlay(Playable, FrameInfo) override { calls.push_back("Play"); }
  void Inherit_OnBehaviourPause(Playable, FrameInfo, bool end) override {
    if (throwOnPause) throw std::runtime_error("hook failed");
    calls.push_back("Pause");
    pauseEnds.push_back(end);
  }
  void Inherit_ResetData() override { calls.push_back("ResetData"); }
};

class SignalClip : public PlayableBehaviourBase {
 public:
  std::string MsgName;
  std::string Params;
  bool ExecAtBeginFrame = true;
  bool PauseAfterExec = false;

 protected:
  void Inherit_OnBehaviourPlay(Playable, FrameInfo) override {
    if (ExecAtBeginFrame) Fire();
  }
  void Inherit_OnBehaviourPause(Playable, FrameInfo, bool end) override {
    if (!ExecAtBeginFrame && end) Fire();
  }

 private:
  void Fire() {
    if (PauseAfterExec) director()->Pause();
    SignalManager::Notify(director(), MsgName, this, Params);
  }
};

// Adds a clip running `behaviour` and points the behaviour at its clip, as a
// track's mixer does.
template <class B>
B* AddClip(engine::TrackAsset* track, std::string name, double start, double duration) {
  auto owned = std::make_unique<B>();
  B* b = owned.get();
  b->Clip = track->AddClip(std::move(name), start, duration, std::move(owned));
  return b;
}

}  // namespace timeline_testing
