/*
 * Starts engine tweens from plain numbers in two layers. The TweenHelper calls resolve their
 * target to a transform and pass it on to the TweenHelperEx call of the matching name, which packs
 * the numbers into a vector or quaternion and calls TweenEngine. The returned tween is handed back
 * unchanged, and no state is kept here between calls.
 */
#include "ui/tween/tween_helper.h"

#include <string>

#include "platform/console/console.h"
#include "platform/math/rotation.h"
#include "platform/tween/tween_engine.h"
#include "ui/helper/ui_helper.h"

namespace Orrin::UI {
namespace {

using engine::RotateMode;
using engine::TweenEngine;

// Guards the cast from a script's integer to the enum, which relies on RotateMode keeping its
// values within 0 to 3. A mode of 4 or -1 logs an error and becomes Fast, so the tween still
// starts.
RotateMode Mode(int mode) {
  if (mode >= 0 && mode <= 3) return static_cast<RotateMode>(mode);
  engine::Console::Error("TweenHelper: " + std::to_string(mode) + " is no rotate mode; the shortest rotation is used");
  return RotateMode::Fast;
}

// The one place where a script target becomes a transform. Callers must test the result before
// dereferencing it for the TweenHelperEx call.
engine::Transform* Resolve(engine::Object* target) { return UIHelper::GetTransform(target); }

}  // namespace

// The target is resolved first and the forwarding call sits behind the null test, a pattern the
// other TweenHelper methods repeat. Callers must expect null before chaining on the tween.
engine::Tween* TweenHelper::DOLocalMove(Object* target, float x, float y, float z, float time, bool snapping) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoLocalMove(*t, x, y, z, time, snapping) : nullptr;
}

engine::Tween* TweenHelper::DOMove(Object* target, float x, float y, float z, float time) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoMove(*t, x, y, z, time) : nullptr;
}

// The mode is checked only after the target resolves, so a bad mode on a missing target logs
// nothing from Mode.
engine::Tween* TweenHelper::DOLocalRotate(Object* target, float x, float y, float z, float time, int mode) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoLocalRotate(*t, x, y, z, time, mode) : nullptr;
}

engine::Tween* TweenHelper::DORotate(Object* target, float x, float y, float z, float time, int mode) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoRotate(*t, x, y, z, time, mode) : nullptr;
}

engine::Tween* TweenHelper::DOScale(Object* target, float x, float y, float z, float time) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoScale(*t, x, y, z, time) : nullptr;
}

engine::Tween* TweenHelper::DOShakeScale(Object* target, float x, float y, float z, float time, int vibrato,
                                         float randomness, bool fadeOut) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoShakeScale(*t, x, y, z, time, vibrato, randomness, fadeOut) : nullptr;
}

engine::Tween* TweenHelper::DOBlendableLocalRotateBy(Object* target, float x, float y, float z, float time, int mode) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoBlendableLocalRotateBy(*t, x, y, z, time, mode) : nullptr;
}

engine::Tween* TweenHelper::DOBlendableLocalMoveBy(Object* target, float x, float y, float z, float time,
                                                   bool snapping) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoBlendableLocalMoveBy(*t, x, y, z, time, snapping) : nullptr;
}

engine::Tween* TweenHelper::DOBlendableMoveBy(Object* target, float x, float y, float z, float time, bool snapping) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoBlendableMoveBy(*t, x, y, z, time, snapping) : nullptr;
}

// The jump power and count come before the time here, unlike the shake call, where the time
// precedes the extra settings.
engine::Tween* TweenHelper::DOLocalJump(Object* target, float x, float y, float z, float jumpPower, int numJumps,
                                        float time, bool snapping) {
  engine::Transform* t = Resolve(target);
  return t ? TweenHelperEx::DoLocalJump(*t, x, y, z, jumpPower, numJumps, time, snapping) : nullptr;
}

// Takes a transform only; TweenHelper offers just the local jump.
engine::Tween* TweenHelperEx::DoJump(Transform& t, float x, float y, float z, float jumpPower, int numJumps,
                                     float duration, bool snapping) {
  return TweenEngine::Jump(&t, {x, y, z}, jumpPower, numJumps, duration, snapping);
}

engine::Tween* TweenHelperEx::DoLocalJump(Transform& t, float x, float y, float z, float jumpPower, int numJumps,
                                          float time, bool snapping) {
  return TweenEngine::LocalJump(&t, {x, y, z}, jumpPower, numJumps, time, snapping);
}

engine::Tween* TweenHelperEx::DoLocalMove(Transform& t, float x, float y, float z, float time, bool snapping) {
  return TweenEngine::LocalMove(&t, {x, y, z}, time, snapping);
}

// Has no snapping parameter: the last argument is fixed to false, where DoLocalMove passes the
// caller's choice.
engine::Tween* TweenHelperEx::DoMove(Transform& t, float x, float y, float z, float time) {
  return TweenEngine::Move(&t, {x, y, z}, time, false);
}

engine::Tween* TweenHelperEx::DoRotate(Transform& t, float x, float y, float z, float duration, int mode) {
  return TweenEngine::Rotate(&t, {x, y, z}, duration, Mode(mode));
}

engine::Tween* TweenHelperEx::DoLocalRotate(Transform& t, float x, float y, float z, float duration, int mode) {
  return TweenEngine::LocalRotate(&t, {x, y, z}, duration, Mode(mode));
}

// Takes w last, but the glm::quat constructor wants it first, hence the reordering; passing the
// four straight through would give a different rotation.
engine::Tween* TweenHelperEx::DoRotateQuaternion(Transform& t, float x, float y, float z, float w, float time) {
  return TweenEngine::RotateQuaternion(&t, glm::quat(w, x, y, z), time);
}

// The angles become a single orientation before the tween starts, so no rotate mode applies and
// whole turns are lost: 360 on one axis aims at the same orientation as 0.
engine::Tween* TweenHelperEx::DoRotateQuaternionByEuler(Transform& t, float x, float y, float z, float time) {
  return TweenEngine::RotateQuaternion(&t, engine::math::FromEuler({x, y, z}), time);
}

// Same conversion as the world version, but the result is used as a local rotation.
engine::Tween* TweenHelperEx::DoLocalRotateQuaternionByEuler(Transform& t, float x, float y, float z, float time) {
  return TweenEngine::LocalRotateQuaternion(&t, engine::math::FromEuler({x, y, z}), time);
}

engine::Tween* TweenHelperEx::DoScale(Transform& t, float x, float y, float z, float time) {
  return TweenEngine::Scale(&t, {x, y, z}, time);
}

engine::Tween* TweenHelperEx::DoShakeScale(Transform& t, float x, float y, float z, float time, int vibrato,
                                           float randomness, bool fadeOut) {
  return TweenEngine::ShakeScale(&t, {x, y, z}, time, vibrato, randomness, fadeOut);
}

// Shakes the local position, although the name does not say so. The false before fadeOut is fixed,
// so callers cannot choose that setting.
engine::Tween* TweenHelperEx::DoShakePosition(Transform& t, float x, float y, float z, float time, int vibrato,
                                              float randomness, bool fadeOut) {
  return TweenEngine::ShakeLocalPosition(&t, {x, y, z}, time, vibrato, randomness, false, fadeOut);
}

engine::Tween* TweenHelperEx::DoBlendableLocalRotateBy(Transform& t, float x, float y, float z, float time, int mode) {
  return TweenEngine::BlendableLocalRotateBy(&t, {x, y, z}, time, Mode(mode));
}

// Like DoJump, reachable only with a transform in hand; the mode falls back to Fast in the same
// way as for the plain rotations.
engine::Tween* TweenHelperEx::DoBlendableRotateBy(Transform& t, float x, float y, float z, float time, int mode) {
  return TweenEngine::BlendableRotateBy(&t, {x, y, z}, time, Mode(mode));
}

engine::Tween* TweenHelperEx::DoBlendableLocalMoveBy(Transform& t, float x, float y, float z, float time,
                                                     bool snapping) {
  return TweenEngine::BlendableLocalMoveBy(&t, {x, y, z}, time, snapping);
}

engine::Tween* TweenHelperEx::DoBlendableMoveBy(Transform& t, float x, float y, float z, float time, bool snapping) {
  return TweenEngine::BlendableMoveBy(&t, {x, y, z}, time, snapping);
}

}  // namespace Orrin::UI
