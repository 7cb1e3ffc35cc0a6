/*
 * Runs a tween as a state machine over mFactor. Play shows the start values and enters Delay,
 * OnUpdate advances the factor frame by frame, and EvaluateTime turns it into channel values that
 * the derived class applies. ResetTo jumps to either end and steps OnUpdate itself, so Finish can
 * run the callback inside that call.
 */
#include "ui/tween/one_tween_base.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"

namespace OneTween {

void to_json(nlohmann::json& j, const CurveGroup& group) {
  j = {{"CurveName", group.CurveName}, {"AnimCurve", group.AnimCurve}};
}

// Either key may be absent, giving an empty name or a default curve; a CurveName that is not a
// string throws.
void from_json(const nlohmann::json& j, CurveGroup& group) {
  group.CurveName = j.value("CurveName", std::string());
  group.AnimCurve = j.contains("AnimCurve") ? j.at("AnimCurve").get<engine::AnimationCurve>() : engine::AnimationCurve();
}

void OneTweenBase::RegisterType() {
  OneTweenBaseComponent::RegisterType();
  NOX_COMPONENT(OneTweenBase, "OneTween.OneTweenBase", OneTweenBaseComponent)
      .Ref("target", &OneTweenBase::target)
      .Field("mStyle", &OneTweenBase::mStyle)
      .Field("bAutoPlay", &OneTweenBase::bAutoPlay)
      .Field("mDelay", &OneTweenBase::mDelay)
      .Field("mLength", &OneTweenBase::mLength)
      .Field("CurveGroups", &OneTweenBase::CurveGroups);
}

OneTweenBase::OneTweenBase(std::initializer_list<const char*> channels) : args(channels.size(), 0.0f) {
  for (const char* name : channels) CurveGroups.push_back({name, {}});
}

engine::SceneObject* OneTweenBase::mTarget() {
  if (!target) target = cachedSceneObject();
  return target.Get();
}

// Loops over args, sized by the constructor's channel count, so derived classes can index values
// by channel however many curves were loaded.
void OneTweenBase::EvaluateTime(float factor) {
  // A template may carry fewer curves than channels; the missing ones read 0.
  for (size_t i = 0; i < args.size(); ++i) {
    args[i] = i < CurveGroups.size() ? CurveGroups[i].AnimCurve.Evaluate(factor) : 0.0f;
  }
  OnEvaluateTime(args);
}

void OneTweenBase::Play(Callback callback) {
  set_enabled(true);
  mFactor = 0.0f;
  EvaluateTime(0.0f);
  // Replaces the earlier callback even when none is given, so SetCallBack has to come after Play.
  OnFinish = std::move(callback);
  set_mCurState(EOneTweenPlayState::Delay);
}

void OneTweenBase::ResetTo(float factor) {
  mFactor = 0.0f;
  EvaluateTime(factor);
  set_mCurState(EOneTweenPlayState::Stop);
  OnUpdate();
}

void OneTweenBase::OnStart() {
  if (bAutoPlay) Play();
}

void OneTweenBase::Finish() {
  if (OnFinish) {
    // The callback may replace OnFinish (by playing again); the finish still
    // clears it and rests the tween, as the callback was the end of this run.
    const Callback callback = OnFinish;
    callback();
    OnFinish = nullptr;
  }
  set_mCurState(EOneTweenPlayState::NONE);
  if (mStyle == EOneTweenPlayStyle::Once) set_enabled(false);
}

void OneTweenBase::OnUpdate() {
  // The length check also guards the divisions by mLength below. A zero time scale holds back a
  // pending Stop too.
  if (engine::Time::timeScale() <= 0.0f || mCurState() == EOneTweenPlayState::NONE || mLength <= 0.0f) return;
  const float dt = engine::Time::deltaTime();
  switch (mCurState()) {
    case EOneTweenPlayState::Delay:
      if (mDelay > 0.0f) {
        mFactor += dt / mDelay;
        // The delay must be exceeded, not just reached: with mDelay 0.5 and frames of 0.25 the
        // factor goes 0.5, 1.0, 1.5, and only the third frame switches to Play.
        if (mFactor <= 1.0f) return;
        mFactor = 0.0f;
      }
      set_mCurState(EOneTweenPlayState::Play);
      return;
    case EOneTweenPlayState::Play:
      mFactor += dt / mLength;
      if (mFactor < 1.0f) {
        EvaluateTime(mFactor);
        return;
      }
      switch (mStyle) {
        case EOneTweenPlayStyle::PingPong:
          // Mirrors the overshoot into the way back: 1.1 becomes 0.9.
          mFactor = 2.0f - mFactor;
          EvaluateTime(mFactor);
          set_mCurState(EOneTweenPlayState::PingPong);
          return;
        case EOneTweenPlayStyle::Loop:
          // The overshoot is dropped: after 1.1 the next frame counts from 0, not 0.1.
          mFactor = 0.0f;
          EvaluateTime(1.0f);
          set_mCurState(EOneTweenPlayState::Play);
          return;
        case EOneTweenPlayStyle::Once:
          // Finish runs inside this call, so the callback fires in the frame that shows the end
          // value.
          ResetToEnd();
          set_mCurState(EOneTweenPlayState::Stop);
          return;
      }
      return;
    case EOneTweenPlayState::PingPong:
      mFactor -= dt / mLength;
      if (mFactor > 0.0f) {
        EvaluateTime(mFactor);
        return;
      }
      mFactor = 0.0f;
      EvaluateTime(0.0f);
      set_mCurState(EOneTweenPlayState::Play);
      return;
    case EOneTweenPlayState::Stop:
      Finish();
      return;
    case EOneTweenPlayState::NONE:
      return;
  }
}

}  // namespace OneTween
