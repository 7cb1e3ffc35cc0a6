// Adds named events to the animation clips of its object's animator and
// dispatches them by name to any number of script callbacks. Events are put
// on the clips themselves (shared by every object playing them) and never
// taken off; each object that plays such a clip needs a listener of its own
// to receive them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/object/behaviour.h"
#include "platform/object/engine_message.h"
#include "scripting/relays/script_delegate.h"

class AnimationEventListener : public engine::Behaviour, public engine::MessageReceiver {
 public:
  static void RegisterType();
  using AnimEventDelegate = ScriptDelegate<engine::AnimationEvent*>;

  // The listeners of one event key, called in the order added.
  class AnimEvent {
   public:
    void AddListener(AnimEventDelegate callback);
    // Removes the most recently added occurrence; nothing when absent.
    void RemoveListener(const AnimEventDelegate& callback);
    void RemoveAllListeners() { animEventAction.clear(); }
    void Invoke(engine::AnimationEvent* animationEvent) const;

    std::vector<AnimEventDelegate> animEventAction;
  };

  // The function name the events added here carry.
  static constexpr std::string_view kReceiver = "OnAnimEvent";

  // The animator on this object (cached while it lives); null when none.
  engine::Animator* animator();
  engine::AnimationClip* getAnimationClip(std::string_view animName);

  // An event at the end of the named clip.
  bool AddEvent(std::string_view animName, AnimEventDelegate callback);
  bool AddEvent(std::string_view animName, float time, AnimEventDelegate callback);
  bool AddEvent(engine::AnimationClip* clip, float time, AnimEventDelegate callback);
  // Binds to an event the clip already carries (string parameter `eventName`).
  bool AddListener(std::string_view animName, std::string_view eventName, AnimEventDelegate callback);
  bool AddListener(engine::AnimationClip* clip, std::string_view eventName, AnimEventDelegate callback);
  bool RemoveEvent(std::string_view animName, float time, const AnimEventDelegate& callback);
  void OnAnimEvent(engine::AnimationEvent* animationEvent);
  // Forgets every listener; the events stay on the clips.
  bool RemoveAllListeners();

  // "<clip name>_<time>", the time in the general number format.
  static std::string EventKey(std::string_view clipName, float time);

  const std::unordered_map<std::string, AnimEvent>& animEventMap() const { return animEventMap_; }

  void OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) override;

 private:
  engine::Handle<engine::Animator> _animator;
  std::unordered_map<std::string, AnimEvent> animEventMap_;
};
