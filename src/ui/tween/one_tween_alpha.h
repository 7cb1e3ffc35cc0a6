// The alpha of the target's canvas group, else of its UI graphic's colour
// (red, green and blue as they were when first used). Not clamped, so a
// curve that overshoots drives alpha past the end value.
#pragma once

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "ui/tween/one_tween_base.h"

namespace OneTween {

class OneTweenAlpha : public OneTweenBase {
 public:
  static void RegisterType();
  OneTweenAlpha() : OneTweenBase({"Alpha"}) {}

  float mFrom = 1.0f;
  float mTo = 1.0f;

  void SetData(float from, float to) {
    mFrom = from;
    mTo = to;
  }

 protected:
  void OnEvaluateTime(const std::vector<float>& values) override;

 private:
  void CacheReceiver();
  bool cached_ = false;
  engine::Handle<engine::CanvasGroup> group_;
  engine::Handle<engine::Graphic> graphic_;
  glm::vec3 rgb_{1.0f};
};

}  // namespace OneTween
