// The tween engine: starts with a log level and a capacity, then runs every
// live tween once a frame on scaled time from a persistent runner object.
// The tween kinds the game uses are made here (FadeImage, ...).
#pragma once

#include <memory>
#include <vector>

#include "platform/tween/tween.h"

namespace engine {

class Image;

enum class TweenLogLevel { Verbose, Default, ErrorsOnly };

class TweenEngine {
 public:
  static void Init(TweenLogLevel level);
  // Room for this many tweens and sequences before the engine has to grow.
  static void SetTweensCapacity(int tweens, int sequences);
  static bool initialized();
  static TweenLogLevel logLevel();
  static int tweensCapacity();
  static int sequencesCapacity();

  // Fades the image's alpha from its current value to `endAlpha`.
  static std::shared_ptr<Tween> FadeImage(Image* image, float endAlpha, float duration);

  static int ActiveTweens();
  // Kills every tween (no completion) and forgets the start-up settings.
  static void Clear();

  // Called once a frame by the runner.
  static void Update(float dt);

 private:
  static std::shared_ptr<Tween> Start(std::shared_ptr<Tween> tween);
};

}  // namespace engine
