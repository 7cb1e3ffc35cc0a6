/*
 * Restarts a list of tweens together and hands one completion callback to the member with the
 * largest total time. Handles whose tween is gone are skipped throughout.
 */
#include "ui/tween/one_tween_group.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"

namespace OneTween {

void OneTweenGroup::RegisterType() {
  OneTweenBaseComponent::RegisterType();
  NOX_COMPONENT(OneTweenGroup, "OneTween.OneTweenGroup", OneTweenBaseComponent)
      .RefList("TweenGroup", &OneTweenGroup::TweenGroup);
}

void OneTweenGroup::PlayAll(OneTweenBase::Callback callback) {
  if (TweenGroup.empty()) return;
  // Clearing bAutoPlay matters here: a member whose start hook ran later would otherwise call Play
  // again and wipe the callback. Play re-enables each member.
  DisableAll();
  OneTweenBase* longest = nullptr;
  float longestTotal = 0.0f;
  for (const auto& handle : TweenGroup) {
    OneTweenBase* tween = handle.Get();
    if (!tween) continue;
    tween->Play();
    const float total = tween->GetTotalTime();
    // A delay of 0.5 plus a length of 1 beats no delay with a length of 1.2; a total of 0 is not
    // chosen.
    if (total > longestTotal) {
      longest = tween;
      longestTotal = total;
    }
  }
  if (!longest) {
    engine::Console::Error("Cannot find OneTween: " + name());
    return;
  }
  longest->SetCallBack(std::move(callback));
}

void OneTweenGroup::DisableAll() {
  for (auto it = TweenGroup.rbegin(); it != TweenGroup.rend(); ++it) {
    if (OneTweenBase* tween = it->Get()) {
      tween->bAutoPlay = false;
      tween->set_enabled(false);
    }
  }
}

void OneTweenGroup::ResetToBegin() {
  for (const auto& handle : TweenGroup) {
    if (OneTweenBase* tween = handle.Get()) tween->ResetToBegin();
  }
}

void OneTweenGroup::ResetToEnd() {
  for (const auto& handle : TweenGroup) {
    if (OneTweenBase* tween = handle.Get()) tween->ResetToEnd();
  }
}

}  // namespace OneTween
