// A clip behaviour for the timeline tests that records its hooks, and a helper
// that adds clips.
#pragma once

#include <string>
#include <vector>

#include "ui/timeline/playable_behaviour_base.h"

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
