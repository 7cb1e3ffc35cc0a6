// The engine's ready-made tweens of transforms and UI graphics.
#include "platform/console/console.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/graphic.h"

namespace engine {
namespace {

// Comes first in the shortcuts that use it, because they call into the target right after. A null
// target costs a warning that names the shortcut, and the caller then returns null without making
// a tween.
bool Present(const void* target, const char* what) {
  if (target) return true;
  Console::Warning(std::string("TweenEngine: ") + what + " was given no target; no tween starts");
  return false;
}

// Captures a handle rather than the pointer, since the getter runs later, when the tween reads its
// start, and the transform may be gone by then. In that case it answers zero instead of touching a
// dead object.
Vector3Tween::Getter PositionOf(Handle<Transform> h, TransformSpace space) {
  return [h, space] {
    Transform* t = h.Get();
    if (!t) return glm::vec3(0.0f);
    return space == TransformSpace::Local ? t->localPosition() : t->position();
  };
}

// The writing half of PositionOf; both must be given the same space, or a start read in world
// units would be written back as a local position. Writes to a destroyed transform are dropped.
Vector3Tween::Setter PositionTo(Handle<Transform> h, TransformSpace space) {
  return [h, space](const glm::vec3& p) {
    Transform* t = h.Get();
    if (!t) return;
    if (space == TransformSpace::Local) t->set_localPosition(p);
    else t->set_position(p);
  };
}

}  // namespace

// The start position isn't read here but when the tween first leaves its delay, so moving the
// transform before then shifts the start. Passing the transform's Ref as the target lets
// TweenEngine::Kill find the tween. Snapping can be set after To has handed the tween to the
// engine, because nothing steps it before the next update.
Vector3Tween* TweenEngine::Move(Transform* t, const glm::vec3& to, float duration, bool snapping) {
  if (!Present(t, "Move")) return nullptr;
  Vector3Tween* tween = To<glm::vec3>(t->Ref(), PositionOf(t, TransformSpace::World), PositionTo(t, TransformSpace::World),
                                      to, duration);
  tween->SetSnapping(snapping);
  return tween;
}

Vector3Tween* TweenEngine::LocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping) {
  if (!Present(t, "LocalMove")) return nullptr;
  Vector3Tween* tween = To<glm::vec3>(t->Ref(), PositionOf(t, TransformSpace::Local), PositionTo(t, TransformSpace::Local),
                                      to, duration);
  tween->SetSnapping(snapping);
  return tween;
}

// A destroyed transform reads as scale one, the neutral size, where positions fall back to zero.
Vector3Tween* TweenEngine::Scale(Transform* t, const glm::vec3& to, float duration) {
  if (!Present(t, "Scale")) return nullptr;
  Handle<Transform> h(t);
  return To<glm::vec3>(
      t->Ref(), [h] { return h ? h->localScale() : glm::vec3(1.0f); },
      [h](const glm::vec3& s) {
        if (h) h->set_localScale(s);
      },
      to, duration);
}

// Start passes ownership to the engine, so the pointer returned here is only borrowed and must not
// be deleted by the caller.
RotateTween* TweenEngine::Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
  if (!Present(t, "Rotate")) return nullptr;
  return Start(new RotateTween(t, TransformSpace::World, euler, duration, mode));
}

RotateTween* TweenEngine::LocalRotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode) {
  if (!Present(t, "LocalRotate")) return nullptr;
  return Start(new RotateTween(t, TransformSpace::Local, euler, duration, mode));
}

// Takes no RotateMode: the end is given as an orientation, not as Euler angles that could be
// applied in several ways.
RotateTween* TweenEngine::RotateQuaternion(Transform* t, const glm::quat& to, float duration) {
  if (!Present(t, "RotateQuaternion")) return nullptr;
  return Start(new RotateTween(t, TransformSpace::World, to, duration));
}

RotateTween* TweenEngine::LocalRotateQuaternion(Transform* t, const glm::quat& to, float duration) {
  if (!Present(t, "LocalRotateQuaternion")) return nullptr;
  return Start(new RotateTween(t, TransformSpace::Local, to, duration));
}

// Builds a plain Move with the offset in the place of the end position, then marks it blendable
// before its first step. The null check is Move's, so a warning for a missing transform names
// "Move". The local form works the same way through LocalMove.
Vector3Tween* TweenEngine::BlendableMoveBy(Transform* t, const glm::vec3& by, float duration, bool snapping) {
  Vector3Tween* tween = Move(t, by, duration, snapping);
  if (tween) tween->SetBlendable();
  return tween;
}

Vector3Tween* TweenEngine::BlendableLocalMoveBy(Transform* t, const glm::vec3& by, float duration, bool snapping) {
  Vector3Tween* tween = LocalMove(t, by, duration, snapping);
  if (tween) tween->SetBlendable();
  return tween;
}

// The offset has to be added rather than taken as a final orientation, so each mode but
// LocalAxisAdd becomes WorldAxisAdd. The default Fast, for example, reaches Rotate as
// WorldAxisAdd.
RotateTween* TweenEngine::BlendableRotateBy(Transform* t, const glm::vec3& by, float duration, RotateMode mode) {
  RotateTween* tween = Rotate(t, by, duration, mode == RotateMode::LocalAxisAdd ? mode : RotateMode::WorldAxisAdd);
  if (tween) tween->SetBlendable();
  return tween;
}

// Maps the modes as BlendableRotateBy does, but in local space, where WorldAxisAdd refers to the
// parent's axes.
RotateTween* TweenEngine::BlendableLocalRotateBy(Transform* t, const glm::vec3& by, float duration, RotateMode mode) {
  RotateTween* tween = LocalRotate(t, by, duration, mode == RotateMode::LocalAxisAdd ? mode : RotateMode::WorldAxisAdd);
  if (tween) tween->SetBlendable();
  return tween;
}

// Drives the world position; ShakeLocalPosition differs only in its channel and in the name it
// warns with.
VibrateTween* TweenEngine::ShakePosition(Transform* t, const glm::vec3& strength, float duration, int vibrato,
                                         float randomness, bool snapping, bool fadeOut) {
  if (!Present(t, "ShakePosition")) return nullptr;
  return Start(VibrateTween::MakeShake(t, VibrateChannel::Position, strength, duration, vibrato, randomness, snapping,
                                       fadeOut));
}

VibrateTween* TweenEngine::ShakeLocalPosition(Transform* t, const glm::vec3& strength, float duration, int vibrato,
                                              float randomness, bool snapping, bool fadeOut) {
  if (!Present(t, "ShakeLocalPosition")) return nullptr;
  return Start(VibrateTween::MakeShake(t, VibrateChannel::LocalPosition, strength, duration, vibrato, randomness,
                                       snapping, fadeOut));
}

// Scale and rotation shakes offer no snapping, so a fixed false fills that argument of MakeShake.
VibrateTween* TweenEngine::ShakeScale(Transform* t, const glm::vec3& strength, float duration, int vibrato,
                                      float randomness, bool fadeOut) {
  if (!Present(t, "ShakeScale")) return nullptr;
  return Start(
      VibrateTween::MakeShake(t, VibrateChannel::Scale, strength, duration, vibrato, randomness, false, fadeOut));
}

VibrateTween* TweenEngine::ShakeRotation(Transform* t, const glm::vec3& strength, float duration, int vibrato,
                                         float randomness, bool fadeOut) {
  if (!Present(t, "ShakeRotation")) return nullptr;
  return Start(
      VibrateTween::MakeShake(t, VibrateChannel::Rotation, strength, duration, vibrato, randomness, false, fadeOut));
}

// Works on the local position, unlike ShakePosition, so the punch vector is read in the parent's
// space. MakePunch takes elasticity where MakeShake takes randomness; both are floats, so the
// compiler won't notice a mix-up.
VibrateTween* TweenEngine::PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                                         float elasticity, bool snapping) {
  if (!Present(t, "PunchPosition")) return nullptr;
  return Start(VibrateTween::MakePunch(t, VibrateChannel::LocalPosition, punch, duration, vibrato, elasticity, snapping));
}

VibrateTween* TweenEngine::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                                      float elasticity) {
  if (!Present(t, "PunchScale")) return nullptr;
  return Start(VibrateTween::MakePunch(t, VibrateChannel::Scale, punch, duration, vibrato, elasticity, false));
}

VibrateTween* TweenEngine::PunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                                         float elasticity) {
  if (!Present(t, "PunchRotation")) return nullptr;
  return Start(VibrateTween::MakePunch(t, VibrateChannel::Rotation, punch, duration, vibrato, elasticity, false));
}

// `power` and `jumps` stand side by side and convert into each other silently, so swapping them
// would still compile.
JumpTween* TweenEngine::Jump(Transform* t, const glm::vec3& to, float power, int jumps, float duration,
                             bool snapping) {
  if (!Present(t, "Jump")) return nullptr;
  return Start(new JumpTween(t, TransformSpace::World, to, power, jumps, duration, snapping));
}

JumpTween* TweenEngine::LocalJump(Transform* t, const glm::vec3& to, float power, int jumps, float duration,
                                  bool snapping) {
  if (!Present(t, "LocalJump")) return nullptr;
  return Start(new JumpTween(t, TransformSpace::Local, to, power, jumps, duration, snapping));
}

// Writes all four channels, alpha included. When a Fade runs on the same graphic, both set the
// alpha each frame and the one started later wins, since the engine steps tweens in the order they
// were started.
ColorTween* TweenEngine::Color(Graphic* g, const glm::vec4& to, float duration) {
  if (!Present(g, "Color")) return nullptr;
  Handle<Graphic> h(g);
  return To<glm::vec4>(
      g->Ref(), [h] { return h ? h->color : glm::vec4(1.0f); },
      [h](const glm::vec4& c) {
        if (h) h->color = c;
      },
      to, duration);
}

// Touches only the alpha, so r, g and b set by other code during the fade are kept. FadeImage
// builds on this and switches the ease to linear; a direct caller gets the default OutQuad.
FloatTween* TweenEngine::Fade(Graphic* g, float to, float duration) {
  if (!Present(g, "Fade")) return nullptr;
  Handle<Graphic> h(g);
  return To<float>(
      g->Ref(), [h] { return h ? h->color.a : 1.0f; },
      [h](const float& a) {
        if (h) h->color.a = a;
      },
      to, duration);
}

}  // namespace engine
