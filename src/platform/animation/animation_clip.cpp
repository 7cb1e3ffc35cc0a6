/*
 * Registers the clip and controller asset types and gives clips their own copies of the events
 * added to them.
 */
#include "platform/animation/animation_clip.h"

namespace engine {

NOX_ASSET_TYPE(AnimationClip, Asset, "AnimationClip")
NOX_ASSET_TYPE(RuntimeAnimatorController, Asset, "RuntimeAnimatorController")

AnimationClip::AnimationClip(std::string clipName, float clipLength) : length(clipLength) {
  set_name(std::move(clipName));
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
  // The caller's record may change or go away afterwards.
  auto copy = std::make_unique<AnimationEvent>();
  copy->CopyFrom(event);
  events_.push_back(std::move(copy));
}

}  // namespace engine
