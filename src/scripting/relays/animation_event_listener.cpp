/*
 * Turns a moment in an animation clip into calls of script functions. Adding an event puts a
 * record on the clip whose function name is kReceiver and whose string parameter is a key, and
 * files the callback under that key in animEventMap_. When the clip reaches the record,
 * OnEngineMessage unpacks it, OnAnimEvent looks up the key and AnimEvent::Invoke calls the
 * listeners. The map belongs to one object while the clip is shared, so the two can differ and are
 * checked separately.
 */
#include "scripting/relays/animation_event_listener.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/text/format.h"

void AnimationEventListener::RegisterType() {
  NOX_COMPONENT(AnimationEventListener, "AnimationEventListener", engine::Behaviour);
}

namespace {

// Compares the string parameter alone; the time and function name of the event play no part.
bool CarriesEvent(const engine::AnimationClip& clip, std::string_view key) {
  for (const auto& e : clip.events()) {
    if (e->stringParameter == key) return true;
  }
  return false;
}

}  // namespace

void AnimationEventListener::AnimEvent::AddListener(AnimEventDelegate callback) {
  if (callback) animEventAction.push_back(std::move(callback));
}

void AnimationEventListener::AnimEvent::RemoveListener(const AnimEventDelegate& callback) {
  // Walks from the back, so with listeners a, b, a, removing a leaves a, b. The test lowers i
  // before the body runs: for three entries the body sees 2, 1, 0, and an empty list is never
  // indexed.
  for (std::size_t i = animEventAction.size(); i-- > 0;) {
    if (animEventAction[i].SameAs(callback)) {
      animEventAction.erase(animEventAction.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void AnimationEventListener::AnimEvent::Invoke(engine::AnimationEvent* animationEvent) const {
  if (animEventAction.empty()) return;
  // The listeners as they were when the event fired: one may add or remove
  // listeners of this very event, or drop the entry altogether.
  const std::vector<AnimEventDelegate> listeners = animEventAction;
  for (const AnimEventDelegate& listener : listeners) listener(animationEvent);
}

// Clip "run" at 0.5 gives "run_0.5". Times that agree in seven digits share one key and so one
// listener list.
std::string AnimationEventListener::EventKey(std::string_view clipName, float time) {
  // Seven significant digits, as the general format of a 32-bit float writes it.
  return engine::Format("{0}_{1:G7}", clipName, time);
}

engine::Animator* AnimationEventListener::animator() {
  // A handle whose animator is gone gives null, which leads to a fresh lookup. Without an animator
  // the lookup is repeated on every call.
  if (engine::Animator* cached = _animator.Get()) return cached;
  _animator = GetComponent<engine::Animator>();
  return _animator.Get();
}

// The first clip of that name wins. Null also covers a missing animator or controller, and the
// overloads taking a name turn it into false.
engine::AnimationClip* AnimationEventListener::getAnimationClip(std::string_view animName) {
  engine::Animator* anim = animator();
  if (!anim || !anim->runtimeAnimatorController) return nullptr;
  for (const auto& clip : anim->runtimeAnimatorController->animationClips) {
    if (clip && clip->name() == animName) return clip.get();
  }
  return nullptr;
}

bool AnimationEventListener::AddEvent(std::string_view animName, AnimEventDelegate callback) {
  engine::AnimationClip* clip = getAnimationClip(animName);
  return clip && AddEvent(clip, clip->length, std::move(callback));
}

bool AnimationEventListener::AddEvent(std::string_view animName, float time, AnimEventDelegate callback) {
  engine::AnimationClip* clip = getAnimationClip(animName);
  return clip && AddEvent(clip, time, std::move(callback));
}

bool AnimationEventListener::AddEvent(engine::AnimationClip* clip, float time, AnimEventDelegate callback) {
  if (!clip) return false;
  std::string key = EventKey(clip->name(), time);
  auto it = animEventMap_.find(key);
  if (it == animEventMap_.end()) {
    // A key new to this object may already be on the shared clip, put there by another object's
    // listener or left over after RemoveAllListeners. A second record with the same key would make
    // every listener run twice per pass.
    if (!CarriesEvent(*clip, key)) clip->AddEvent(engine::AnimationEvent(time, std::string(kReceiver), key));
    it = animEventMap_.emplace(std::move(key), AnimEvent{}).first;
  }
  // A null callback is ignored here, yet the event is on the clip by now and the result is still
  // true.
  it->second.AddListener(std::move(callback));
  return true;
}

bool AnimationEventListener::AddListener(std::string_view animName, std::string_view eventName,
                                         AnimEventDelegate callback) {
  engine::AnimationClip* clip = getAnimationClip(animName);
  return clip && AddListener(clip, eventName, std::move(callback));
}

bool AnimationEventListener::AddListener(engine::AnimationClip* clip, std::string_view eventName,
                                         AnimEventDelegate callback) {
  if (!clip) return false;
  // A name already in the map is accepted without looking at the clip; only a new one must be
  // found on it.
  auto it = animEventMap_.find(std::string(eventName));
  if (it == animEventMap_.end()) {
    if (!CarriesEvent(*clip, eventName)) return false;
    it = animEventMap_.emplace(std::string(eventName), AnimEvent{}).first;
  }
  it->second.AddListener(std::move(callback));
  return true;
}

bool AnimationEventListener::RemoveEvent(std::string_view animName, float time, const AnimEventDelegate& callback) {
  if (!getAnimationClip(animName)) return false;
  // The time must give the same key as when it was added; for an event added at the clip's end,
  // that is the clip's length. True means the key is known, even if the callback was not among its
  // listeners, and the emptied entry stays for reuse.
  auto it = animEventMap_.find(EventKey(animName, time));
  if (it == animEventMap_.end()) return false;
  it->second.RemoveListener(callback);
  return true;
}

void AnimationEventListener::OnAnimEvent(engine::AnimationEvent* animationEvent) {
  if (!animationEvent) return;
  auto it = animEventMap_.find(animationEvent->stringParameter);
  // Normal for a shared clip: another object added the event and this one has no listener for it.
  if (it == animEventMap_.end()) return;
  it->second.Invoke(animationEvent);
}

bool AnimationEventListener::RemoveAllListeners() {
  animEventMap_.clear();
  return true;
}

void AnimationEventListener::OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) {
  if (callback != kReceiver) return;
  engine::AnimationEvent* record = nullptr;
  // A missing argument, or one that is not an animation event, leaves the record null, and
  // OnAnimEvent drops it.
  if (!args.empty()) {
    if (const auto* object = std::get_if<engine::Object*>(&args[0])) {
      record = dynamic_cast<engine::AnimationEvent*>(*object);
    }
  }
  OnAnimEvent(record);
}
