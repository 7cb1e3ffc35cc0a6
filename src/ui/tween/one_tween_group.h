// Starts a set of tweens together and reports when the longest one ends.
#pragma once

#include <vector>

#include "ui/tween/one_tween_base.h"

namespace OneTween {

class OneTweenGroup : public OneTweenBaseComponent {
 public:
  static void RegisterType();

  std::vector<engine::Handle<OneTweenBase>> TweenGroup;

  // Plays every member from the start; `callback` goes to the member with
  // the longest delay plus length (the first of equals), so a group whose
  // longest member loops never calls it.
  void PlayAll(OneTweenBase::Callback callback = nullptr);
  // Last member first: no auto-play, disabled.
  void DisableAll();
  void ResetToBegin();
  void ResetToEnd();
};

}  // namespace OneTween
