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
  std::vector<std::unique_ptr<Tween>> live;
  int updating = 0;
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

void TweenEngine::Adopt(Tween* tween) {
  EnsureRunner();
  S().live.emplace_back(tween);
}

Tween* TweenEngine::FadeImage(Image* image, float endAlpha, float duration) {
  if (!image) {
    Console::Warning("TweenEngine: FadeImage was given no image; no tween starts");
    return nullptr;
  }
  Tween* tween = Fade(image, endAlpha, duration);
  tween->SetEase(Ease::Linear);
  return tween;
}

std::shared_ptr<Sequence> TweenEngine::NewSequence() {
  EnsureRunner();
  auto sequence = std::make_shared<Sequence>();
  S().sequences_live.push_back(sequence);
  return sequence;
}

namespace {

// Calls `f` on each tween live now. Callbacks that `f` sets off may start
// tweens (they are not walked) or clear the engine (the list stays until the
// outermost walk ends, then ended tweens are freed).
template <class F>
void ForEachLive(F f) {
  State& s = S();
  const size_t count = s.live.size();
  ++s.updating;
  for (size_t i = 0; i < count && i < s.live.size(); ++i) f(*s.live[i]);
  --s.updating;
  if (!s.updating) std::erase_if(s.live, [](const std::unique_ptr<Tween>& t) { return !t->IsActive(); });
}

}  // namespace

int TweenEngine::Kill(ObjectRef target) {
  int killed = 0;
  ForEachLive([&](Tween& tween) {
    if (tween.IsActive() && tween.target_ == target) {
      tween.Kill();
      ++killed;
    }
  });
  for (auto& sequence : S().sequences_live) {
    if (sequence->IsActive() && sequence->target() == target) {
      sequence->Kill();
      ++killed;
    }
  }
  return killed;
}

int TweenEngine::KillAll(bool complete) {
  int killed = 0;
  ForEachLive([&](Tween& tween) {
    if (!tween.IsActive()) return;
    tween.Kill(complete);
    ++killed;
  });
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

std::optional<std::vector<ObjectRef>> TweenEngine::PlayingTargets() {
  if (ActiveTweens() == 0) return std::nullopt;
  std::vector<ObjectRef> targets;
  for (const auto& t : S().live)
    if (t->IsPlaying()) targets.push_back(t->target());
  return targets;
}

std::optional<int> TweenEngine::PausedTweens() {
  const auto& live = S().live;
  const int paused = static_cast<int>(
      std::count_if(live.begin(), live.end(), [](const auto& t) { return t->IsActive() && !t->IsPlaying(); }));
  return paused > 0 ? std::optional<int>(paused) : std::nullopt;
}

void TweenEngine::Clear() {
  State& s = S();
  if (s.updating) {
    // Called from a tween's callback: the update still walks the list, so
    // the tweens end now and are freed when it sweeps.
    for (auto& tween : s.live) tween->Kill();
  } else {
    auto dropped = std::move(s.live);
    s.live.clear();
    for (auto& tween : dropped) tween->Kill();
    dropped.clear();
  }
  auto sequences = std::move(s.sequences_live);
  s.sequences_live.clear();
  for (auto& sequence : sequences) sequence->Kill();
  s.initialized = false;
}

void TweenEngine::Update(float dt) {
  const float unscaled = Time::unscaledDeltaTime();
  // Tweens started by callbacks during this update play from the next one.
  ForEachLive([&](Tween& tween) { tween.Step(dt, unscaled); });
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
