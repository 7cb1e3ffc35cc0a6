// Script shortcuts that start tweens of the tween engine with separate
// numbers instead of vectors. `TweenHelper` takes any target the facade
// resolves (a transform, a scene object or a component) and answers null,
// starting nothing, for a missing one; `TweenHelperEx` works on a transform
// the caller supplies. Times are seconds, angles degrees; rotate modes are
// 0 shortest, 1 beyond 360, 2 add about world axes, 3 add about local axes.
#pragma once

#include "platform/object/object.h"
#include "platform/object/transform.h"
#include "platform/tween/tween.h"

namespace Orrin::UI {

class TweenHelper {
 public:
  using Tween = engine::Tween;
  using Object = engine::Object;

  static Tween* DOLocalMove(Object* target, float x, float y, float z, float time, bool snapping);
  static Tween* DOMove(Object* target, float x, float y, float z, float time);
  static Tween* DOLocalRotate(Object* target, float x, float y, float z, float time, int mode);
  static Tween* DORotate(Object* target, float x, float y, float z, float time, int mode);
  static Tween* DOScale(Object* target, float x, float y, float z, float time);
  static Tween* DOShakeScale(Object* target, float x, float y, float z, float time, int vibrato, float randomness,
                             bool fadeOut);
  static Tween* DOBlendableLocalRotateBy(Object* target, float x, float y, float z, float time, int mode);
  static Tween* DOBlendableLocalMoveBy(Object* target, float x, float y, float z, float time, bool snapping);
  static Tween* DOBlendableMoveBy(Object* target, float x, float y, float z, float time, bool snapping);
  static Tween* DOLocalJump(Object* target, float x, float y, float z, float jumpPower, int numJumps, float time,
                            bool snapping);
};

class TweenHelperEx {
 public:
  using Tween = engine::Tween;
  using Transform = engine::Transform;

  static Tween* DoJump(Transform& t, float x, float y, float z, float jumpPower, int numJumps, float duration,
                       bool snapping);
  static Tween* DoLocalJump(Transform& t, float x, float y, float z, float jumpPower, int numJumps, float time,
                            bool snapping);
  static Tween* DoLocalMove(Transform& t, float x, float y, float z, float time, bool snapping);
  static Tween* DoMove(Transform& t, float x, float y, float z, float time);
  static Tween* DoRotate(Transform& t, float x, float y, float z, float duration, int mode);
  static Tween* DoLocalRotate(Transform& t, float x, float y, float z, float duration, int mode);
  // The four numbers as they come, not normalised.
  static Tween* DoRotateQuaternion(Transform& t, float x, float y, float z, float w, float time);
  static Tween* DoRotateQuaternionByEuler(Transform& t, float x, float y, float z, float time);
  static Tween* DoLocalRotateQuaternionByEuler(Transform& t, float x, float y, float z, float time);
  static Tween* DoScale(Transform& t, float x, float y, float z, float time);
  static Tween* DoShakeScale(Transform& t, float x, float y, float z, float time, int vibrato, float randomness,
                             bool fadeOut);
  static Tween* DoShakePosition(Transform& t, float x, float y, float z, float time, int vibrato, float randomness,
                                bool fadeOut);
  static Tween* DoBlendableLocalRotateBy(Transform& t, float x, float y, float z, float time, int mode);
  static Tween* DoBlendableRotateBy(Transform& t, float x, float y, float z, float time, int mode);
  static Tween* DoBlendableLocalMoveBy(Transform& t, float x, float y, float z, float time, bool snapping);
  static Tween* DoBlendableMoveBy(Transform& t, float x, float y, float z, float time, bool snapping);
};

}  // namespace Orrin::UI
