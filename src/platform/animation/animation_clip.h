// An animation clip: a name, a length in seconds and the events it raises.
// Clips are shared by every animator that plays them, so an event added to a
// clip fires on each of those objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_event.h"
#include "platform/assets/asset.h"

namespace engine {

class AnimationClip final : public Asset {
 public:
  NOX_ASSET_CLASS();

  AnimationClip(std::string clipName, float clipLength);

  float length = 0.0f;

  // Keeps a copy of `event`; events stay in the order added.
  void AddEvent(const AnimationEvent& event);
  const std::vector<std::unique_ptr<AnimationEvent>>& events() const { return events_; }

 private:
  std::vector<std::unique_ptr<AnimationEvent>> events_;
};

// The controller an animator runs: here only the clips it plays, in order.
class RuntimeAnimatorController final : public Asset {
 public:
  NOX_ASSET_CLASS();

  std::vector<std::shared_ptr<AnimationClip>> animationClips;
};

}  // namespace engine
