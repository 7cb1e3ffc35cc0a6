// The tween engine: starts with a log level and a capacity, then runs every
// live tween once a frame on scaled time from a persistent runner object.
// The tween kinds the game uses are made here (FadeImage, ...).
#pragma once

#include <memory>
#include <vector>

#include "platform/tween/tween.h"
#include "platform/tween/tween_sequence.h"

namespace engine {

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

  // Fades the image's alpha from its current value to `endAlpha`.
  static std::shared_ptr<Tween> FadeImage(Image* image, float endAlpha, float duration);

  // A new sequence, run by the engine from its next update.
  static std::shared_ptr<Sequence> NewSequence();
  // Kills, without completing, the running tweens and sequences whose target is `target`.
  static int Kill(ObjectRef target);
  // Moves the sequences whose target is `target` to `position` without playing them.
  static int Goto(ObjectRef target, float position);

  static int ActiveTweens();
  static int ActiveSequences();
  // Kills every tween (no completion) and forgets the start-up settings.
  static void Clear();

  // Called once a frame by the runner.
  static void Update(float dt);

 private:
  static std::shared_ptr<Tween> Start(std::shared_ptr<Tween> tween);
};

}  // namespace engine
