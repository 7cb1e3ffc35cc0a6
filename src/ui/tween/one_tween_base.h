// A tween of one property of a target object from a start to an end value,
// one authored curve per channel shaping the progress, after an optional
// delay, played once, looped or ping-ponged. Driven by the engine's frame
// callback on game time (the time scale pauses it, delays included).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/tween/animation_curve.h"
#include "ui/tween/one_tween_base_component.h"

namespace OneTween {

enum class EOneTweenPlayState { NONE = 0, Delay = 1, Play = 2, PingPong = 3, Stop = 4 };
enum class EOneTweenPlayStyle { Once = 0, Loop = 1, PingPong = 2 };

struct CurveGroup {
  std::string CurveName;
  engine::AnimationCurve AnimCurve;
  bool operator==(const CurveGroup&) const = default;
};
void to_json(nlohmann::json& j, const CurveGroup& group);
void from_json(const nlohmann::json& j, CurveGroup& group);

class OneTweenBase : public OneTweenBaseBehaviour<EOneTweenPlayState> {
 public:
  using Callback = std::function<void()>;

  static void RegisterType();

  engine::Handle<engine::SceneObject> target;
  EOneTweenPlayStyle mStyle = EOneTweenPlayStyle::Once;
  bool bAutoPlay = true;
  float mDelay = 0.0f;
  float mLength = 1.0f;
  // The channel values of the last evaluation.
  std::vector<float> args;
  // Progress, 0 to 1 in the delay and the play phases.
  float mFactor = 0.0f;
  Callback OnFinish;
  std::vector<CurveGroup> CurveGroups;

  // The target; an empty one becomes the component's own object.
  engine::SceneObject* mTarget();

  // Starts over from the start values (shown at once, also during the delay).
  void Play(Callback callback = nullptr);
  void SetCallBack(Callback callback) { OnFinish = std::move(callback); }
  // Jump to the start or the end and finish now (the callback runs when time
  // runs and the tween has a length).
  void ResetToBegin() { ResetTo(0.0f); }
  void ResetAll() { ResetTo(0.0f); }
  void ResetToEnd() { ResetTo(1.0f); }
  bool IsStopPlay() const { return mCurState() == EOneTweenPlayState::NONE || mLength <= 0.0f; }
  float GetTotalTime() const { return mDelay + mLength; }
  void EvaluateTime(float factor);

  void OnStart() override;
  void OnUpdate() override;

 protected:
  explicit OneTweenBase(std::initializer_list<const char*> channels);
  // Applies the channel values to the target.
  virtual void OnEvaluateTime(const std::vector<float>& values) = 0;

 private:
  void ResetTo(float factor);
  void Finish();
};

}  // namespace OneTween
