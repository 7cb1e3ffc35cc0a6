#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/ui/image.h"

namespace engine {
namespace {

// Drives the engine from the frame loop; lives on a hidden persistent object.
class TweenRunner : public Behaviour {
 protected:
  void Update() override { TweenEngine::Update(Time::deltaTime()); }
};

struct State {
  bool initialized = false;
  TweenLogLevel level = TweenLogLevel::Default;
  int tweens = 0;
  int sequences = 0;
  std::vector<std::shared_ptr<Tween>> live;
  std::vector<std::shared_ptr<Sequence>> sequences_live;
  Handle<SceneObject> runner;
};

State& S() {
  static State state;
  return state;
}

void EnsureRunner() {
  State& s = S();
  if (SceneObject* o = s.runner.Get(); o && !o->isBeingDestroyed()) return;
  SceneObject* object = SceneObject::Create("[TweenEngine]");
  object->set_surviveSceneLoad(true);
  object->AddComponent<TweenRunner>();
  s.runner = object;
}

}  // namespace

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete) {
    elapsed_ = duration_;
    if (apply_) apply_(1.0f);
    Finish();
  } else {
    active_ = false;
  }
}

void Tween::Finish() {
  active_ = false;
  if (!on_complete_) return;
  auto callback = std::move(on_complete_);
  try {
    callback();
  } catch (const std::exception& e) {
    Console::Error(std::string("Tween: the completion callback failed: ") + e.what());
  }
}

bool Tween::Advance(float dt) {
  if (!active_) return false;
  if (!target_.IsAlive()) {
    active_ = false;
    return false;
  }
  elapsed_ = std::min(duration_, elapsed_ + dt);
  const float progress = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
  if (apply_) apply_(progress);
  if (progress >= 1.0f) Finish();
  return active_;
}

void TweenEngine::Init(TweenLogLevel level) {
  State& s = S();
  s.initialized = true;
  s.level = level;
  EnsureRunner();
}

void TweenEngine::SetTweensCapacity(int tweens, int sequences) {
  State& s = S();
  s.tweens = std::max(0, tweens);
  s.sequences = std::max(0, sequences);
  s.live.reserve(static_cast<size_t>(s.tweens));
  s.sequences_live.reserve(static_cast<size_t>(s.sequences));
}

bool TweenEngine::initialized() { return S().initialized; }
TweenLogLevel TweenEngine::logLevel() { return S().level; }
int TweenEngine::tweensCapacity() { return S().tweens; }
int TweenEngine::sequencesCapacity() { return S().sequences; }

std::shared_ptr<Tween> TweenEngine::Start(std::shared_ptr<Tween> tween) {
  EnsureRunner();
  S().live.push_back(tween);
  return tween;
}

std::shared_ptr<Tween> TweenEngine::FadeImage(Image* image, float endAlpha, float duration) {
  if (!image) {
    Console::Warning("TweenEngine: FadeImage was given no image; no tween starts");
    return nullptr;
  }
  const float from = image->color.a;
  Handle<Image> target(image);
  return Start(std::make_shared<Tween>(image->Ref(), std::max(0.0f, duration), [target, from, endAlpha](float p) {
    if (Image* i = target.Get()) i->color.a = from + (endAlpha - from) * p;
  }));
}

std::shared_ptr<Sequence> TweenEngine::NewSequence() {
  EnsureRunner();
  auto sequence = std::make_shared<Sequence>();
  S().sequences_live.push_back(sequence);
  return sequence;
}

int TweenEngine::Kill(ObjectRef target) {
  int killed = 0;
  for (auto& tween : S().live) {
    if (tween->IsActive() && tween->target_ == target) {
      tween->Kill();
      ++killed;
    }
  }
  for (auto& sequence : S().sequences_live) {
    if (sequence->IsActive() && sequence->target() == target) {
      sequence->Kill();
      ++killed;
    }
  }
  return killed;
}

int TweenEngine::Goto(ObjectRef target, float position) {
  int moved = 0;
  // Callbacks fired by a jump may make new sequences: walk by index.
  auto& sequences = S().sequences_live;
  for (size_t i = 0; i < sequences.size(); ++i) {
    std::shared_ptr<Sequence> sequence = sequences[i];
    if (sequence->IsActive() && sequence->target() == target) {
      sequence->Goto(position);
      ++moved;
    }
  }
  return moved;
}

int TweenEngine::ActiveSequences() {
  const auto& live = S().sequences_live;
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](const auto& q) { return q->IsActive(); }));
}

int TweenEngine::ActiveTweens() {
  const auto& live = S().live;
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](const auto& t) { return t->IsActive(); }));
}

void TweenEngine::Clear() {
  State& s = S();
  auto dropped = std::move(s.live);
  s.live.clear();
  for (auto& tween : dropped) tween->Kill();
  auto sequences = std::move(s.sequences_live);
  s.sequences_live.clear();
  for (auto& sequence : sequences) sequence->Kill();
  s.initialized = false;
}

void TweenEngine::Update(float dt) {
  auto& live = S().live;
  // Completion callbacks may start tweens: walk by index, sweep after.
  for (size_t i = 0; i < live.size(); ++i) {
    std::shared_ptr<Tween> tween = live[i];
    tween->Advance(dt);
  }
  std::erase_if(live, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
  auto& sequences = S().sequences_live;
  for (size_t i = 0; i < sequences.size(); ++i) {
    std::shared_ptr<Sequence> sequence = sequences[i];
    sequence->Advance(dt);
  }
  // A completed sequence stays until killed: its owner may still jump it back.
  std::erase_if(sequences, [](const std::shared_ptr<Sequence>& q) { return !q->IsActive(); });
}

void TweenEngine::RegisterType() { NOX_COMPONENT(TweenRunner, "Tween.TweenRunner", Behaviour); }

}  // namespace engine
