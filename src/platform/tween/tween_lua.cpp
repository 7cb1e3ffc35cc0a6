// The tween object as the scripts see it: they shape and follow tweens that
// native shortcuts start. Setters answer the tween so calls chain:
//   t:SetEase(engine.Ease.OutBack):SetDelay(0.2):OnComplete(function() ... end)
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"
#include "platform/tween/tween.h"

namespace engine::lua {
namespace {

// Indexed by the numeric value of Ease: BindTweenClasses casts each index straight to the enum, so
// the order here must follow the enumerators exactly. "Linear" is 0, "OutQuad" is 17 and
// "InOutSine" is 30. A swapped pair would still compile and give scripts the wrong curve, while a
// missing entry would leave a null name at the end.
constexpr const char* kEaseNames[kEaseCount] = {
    "Linear",      "InBack",      "InBounce",     "InCirc",      "InCubic",       "InElastic",  "InExpo",
    "InQuad",      "InQuart",     "InQuint",      "InSine",      "OutBack",       "OutBounce",  "OutCirc",
    "OutCubic",    "OutElastic",  "OutExpo",      "OutQuad",     "OutQuart",      "OutQuint",   "OutSine",
    "InOutBack",   "InOutBounce", "InOutCirc",    "InOutCubic",  "InOutElastic",  "InOutExpo",  "InOutQuad",
    "InOutQuart",  "InOutQuint",  "InOutSine",
};

// An absent function turns into an empty callback, which replaces the one set before and so clears
// it. Otherwise the closure takes the LuaFunction over and holds it for as long as the tween keeps
// the callback.
Tween::Callback Wrap(std::optional<LuaFunction> fn) {
  if (!fn) return nullptr;
  return [fn = std::move(*fn)] { fn.Call(); };
}

// Scripts pass eases as plain integers, so the number is checked here before it reaches the tween.
// With 31 names the valid range is 0 to 30; the message spells that range out and has to change
// along with kEaseCount.
Ease EaseArgument(int number) {
  const std::optional<Ease> ease = EaseFromNumber(number);
  if (!ease) throw std::invalid_argument("SetEase: " + std::to_string(number) + " is no ease (0 to 30)");
  return *ease;
}

}  // namespace

void BindTweenClasses() {
  auto eases = BindEnum<Ease>("engine.Ease");
  for (int i = 0; i < kEaseCount; ++i) eases.Value(kEaseNames[i], static_cast<Ease>(i));
  BindEnum<LoopType>("engine.LoopType")
      .Value("Restart", LoopType::Restart)
      .Value("Yoyo", LoopType::Yoyo)
      .Value("Incremental", LoopType::Incremental);
  // The lambdas return the address of the tween that each setter hands back, which is what makes
  // chaining work. C++ default arguments don't carry over to a binding, so the optional ones get
  // an overload or a std::optional: SetEase without an overshoot passes kDefaultOvershoot, and
  // SetLoops without a type passes Restart, even after an earlier call chose Yoyo.
  Bind<Tween>("engine.Tween")
      .Base<Object>()
      .Method("SetEase", [](Tween& t, int ease) { return &t.SetEase(EaseArgument(ease)); })
      .Method("SetEase", [](Tween& t, int ease, float overshoot) { return &t.SetEase(EaseArgument(ease), overshoot); })
      .Method("SetDelay", [](Tween& t, float seconds) { return &t.SetDelay(seconds); })
      .Method("SetLoops", [](Tween& t, int loops) { return &t.SetLoops(loops); })
      .Method("SetLoops", [](Tween& t, int loops, int type) {
        // Checked before the cast, since static_cast would accept a number such as 3 and yield a
        // LoopType with no enumerator.
        if (type < 0 || type > 2) throw std::invalid_argument("SetLoops: " + std::to_string(type) + " is no loop type");
        return &t.SetLoops(loops, static_cast<LoopType>(type));
      })
      .Method("SetUpdate", [](Tween& t, bool ignoreTimeScale) { return &t.SetUpdate(ignoreTimeScale); })
      .Method("OnStart", [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnStart(Wrap(std::move(fn))); })
      .Method("OnPlay", [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnPlay(Wrap(std::move(fn))); })
      .Method("OnUpdate", [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnUpdate(Wrap(std::move(fn))); })
      .Method("OnStepComplete",
              [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnStepComplete(Wrap(std::move(fn))); })
      .Method("OnComplete", [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnComplete(Wrap(std::move(fn))); })
      .Method("OnKill", [](Tween& t, std::optional<LuaFunction> fn) { return &t.OnKill(Wrap(std::move(fn))); })
      .Method("Play", &Tween::Play)
      .Method("Pause", &Tween::Pause)
      .Method("Kill", [](Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); })
      .Method("Complete", &Tween::Complete)
      .Method("Restart", &Tween::Restart)
      .Method("Goto", [](Tween& t, float position, std::optional<bool> andPlay) { t.Goto(position, andPlay.value_or(false)); })
      .Method("IsActive", &Tween::IsActive)
      .Method("IsPlaying", &Tween::IsPlaying)
      .Method("IsComplete", &Tween::IsComplete)
      .Method("Duration", &Tween::duration)
      .Method("Delay", &Tween::delay)
      .Method("Elapsed", &Tween::elapsed)
      .Method("ElapsedPercentage", &Tween::ElapsedPercentage)
      .Method("CompletedLoops", &Tween::CompletedLoops);
}

}  // namespace engine::lua
