// The tween engine: starts with a log level and a capacity, then runs every
// live tween once a frame on scaled time from a persistent runner object.
// The tween kinds are made here; each starts playing at the next update and
// is owned by the engine, which frees it once it has ended (a pointer to it
// is good until then: hold a Handle to tell).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/value_tween.h"

namespace engine {

class Graphic;
class Image;

enum class TweenLogLevel { Verbose, Default, ErrorsOnly };

class TweenEngine {
 public:
  // Names the engine's hidden frame-loop runner among the component types.
  static void RegisterType();
  static void Init(TweenLogLevel level);
  // Room for this many tweens and sequences before the engine has to grow.
  static void SetTweensCapacity(int tweens, int sequences);
  static bool initialized();
  static TweenLogLevel logLevel();
  static int tweensCapacity();
  static int sequencesCapacity();

  // Fades the image's alpha from its current value to `endAlpha`; null for no image.
  static Tween* FadeImage(Image* image, float endAlpha, float duration);

  // A tween of any value through its accessors; `target` (may be empty)
  // ends it when destroyed.
  template <class V>
  static ValueTween<V>* To(ObjectRef target, typename ValueTween<V>::Getter get, typename ValueTween<V>::Setter set,
                           V end, float duration) {
    return Start(new ValueTween<V>(target, std::move(get), std::move(set), end, duration));
  }

  // Transform shortcuts; a null transform starts nothing and answers null.
  static Vector3Tween* Move(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
  static Vector3Tween* LocalMove(Transform* t, const glm::vec3& to, float duration, bool snapping = false);
  static Vector3Tween* Scale(Transform* t, const glm::vec3& to, float duration);
  static RotateTween* Rotate(Transform* t, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
  static RotateTween* LocalRotate(Transform* t, const glm::vec3& euler, float duration,
                                  RotateMode mode = RotateMode::Fast);
  static RotateTween* RotateQuaternion(Transform* t, const glm::quat& to, float duration);
  static RotateTween* LocalRotateQuaternion(Transform* t, const glm::quat& to, float duration);
  static Vector3Tween* BlendableMoveBy(Transform* t, const glm::vec3& by, float duration, bool snapping = false);
  static Vector3Tween* BlendableLocalMoveBy(Transform* t, const glm::vec3& by, float duration, bool snapping = false);
  // World (or, for the local form, parent) axes unless `mode` is LocalAxisAdd.
  static RotateTween* BlendableRotateBy(Transform* t, const glm::vec3& by, float duration,
                                        RotateMode mode = RotateMode::Fast);
  static RotateTween* BlendableLocalRotateBy(Transform* t, const glm::vec3& by, float duration,
                                             RotateMode mode = RotateMode::Fast);
  static VibrateTween* ShakePosition(Transform* t, const glm::vec3& strength, float duration, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static VibrateTween* ShakeLocalPosition(Transform* t, const glm::vec3& strength, float duration, int vibrato = 10,
                                          float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static VibrateTween* ShakeScale(Transform* t, const glm::vec3& strength, float duration, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
  static VibrateTween* ShakeRotation(Transform* t, const glm::vec3& strength, float duration, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
  static VibrateTween* PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f, bool snapping = false);
  static VibrateTween* PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
  static VibrateTween* PunchRotation(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
  static JumpTween* Jump(Transform* t, const glm::vec3& to, float power, int jumps, float duration,
                         bool snapping = false);
  static JumpTween* LocalJump(Transform* t, const glm::vec3& to, float power, int jumps, float duration,
                              bool snapping = false);
  // Colour (r, g, b, a) and alpha of a UI graphic.
  static ColorTween* Color(Graphic* g, const glm::vec4& to, float duration);
  static FloatTween* Fade(Graphic* g, float to, float duration);

  // A new sequence, run by the engine from its next update.
  static std::shared_ptr<Sequence> NewSequence();
  // Kills, without completing, the running tweens and sequences whose target is `target`.
  static int Kill(ObjectRef target);
  // Kills, completing them first when asked, every tween.
  static int KillAll(bool complete = false);
  // Moves the sequences whose target is `target` to `position` without playing them.
  static int Goto(ObjectRef target, float position);

  static int ActiveTweens();
  static int ActiveSequences();
  // For reports: the targets of the playing tweens in the order they started
  // (empty ones included), none while no tween is active; the number of
  // paused tweens, none while no tween is paused.
  static std::optional<std::vector<ObjectRef>> PlayingTargets();
  static std::optional<int> PausedTweens();
  // Kills every tween (no completion) and forgets the start-up settings.
  static void Clear();

  // Called once a frame by the runner.
  static void Update(float dt);

 private:
  // Takes ownership of a new tween.
  template <class T>
  static T* Start(T* tween) {
    Adopt(tween);
    return tween;
  }
  static void Adopt(Tween* tween);
};

}  // namespace engine
