// Multi-frame step routines as C++20 coroutines.
//
//   Routine Fade(Image* image) {
//     for (int i = 0; i < 10; ++i) { image->alpha -= 0.1f; co_await NextFrame{}; }
//     co_await WaitSeconds{0.5f};
//     co_await LoadRest();                 // a nested routine runs to its end first
//     co_await scene_manager.LoadAsync(...);  // any std::shared_ptr to an AsyncOperation
//   }
//
// A routine is lazy: nothing runs until it is started on a behaviour
// (Behaviour::StartRoutine, which runs it to its first wait at once) or
// stepped by hand with MoveNext. Under a behaviour every wait lasts at least
// until the next frame, except end of frame (this frame's, when awaited
// before it) and a fixed step (the next one). Destroying a Routine destroys
// its coroutine frame, nested routines first, running the destructors of
// their locals: a dropped routine releases what it holds.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};
struct EndOfFrame {};
struct NextFixedStep {};

// The point of the frame at which waits are checked.
enum class RoutinePhase : uint8_t { Manual, Frame, FixedStep, EndOfFrame };

struct RoutineRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineRef&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  // No coroutine, finished, or ended by an exception.
  bool done() const;

  // Advances by hand (drivers other than a behaviour): resumes the routine
  // when what it waits for is met and runs it to its next wait. Waits on the
  // next frame, end of frame and a fixed step count as met by this call;
  // timed waits, conditions and operations are checked; a nested routine is
  // advanced first and the routine resumes in the same call once it ends.
  // True while the routine has more to do.
  bool MoveNext();

  // The same under the frame loop's rules for `phase`.
  bool Step(RoutinePhase phase);

 private:
  explicit Routine(handle_type handle) : handle_(handle) {}
  void Release();
  static bool StepHandle(handle_type handle, RoutinePhase phase);

  handle_type handle_;
};

struct RoutineWait {
  enum class Kind : uint8_t { Start, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedStep, Nested, Async };
  Kind kind = Kind::Start;
  int64_t frame = 0;
  uint64_t serial = 0;
  double due = 0.0;
  std::function<bool()> condition;
  Routine nested;
  std::shared_ptr<AsyncOperation> operation;
};

struct Routine::promise_type {
  struct Awaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  RoutineWait wait;
  bool failed = false;

  Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  Awaiter await_transform(NextFrame);
  Awaiter await_transform(WaitSeconds w);
  Awaiter await_transform(WaitRealSeconds w);
  Awaiter await_transform(WaitUntil w);
  Awaiter await_transform(WaitWhile w);
  Awaiter await_transform(EndOfFrame);
  Awaiter await_transform(NextFixedStep);
  Awaiter await_transform(Routine&& nested);
  template <class Op>
    requires std::derived_from<Op, AsyncOperation>
  Awaiter await_transform(std::shared_ptr<Op> operation) {
    return AwaitOperation(std::move(operation));
  }

 private:
  Awaiter Suspend(RoutineWait::Kind kind);
  Awaiter AwaitOperation(std::shared_ptr<AsyncOperation> operation);
};

}  // namespace engine
