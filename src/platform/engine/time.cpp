/*
 * Keeps a scaled, an unscaled and a fixed-step clock in one unlocked state object. BeginFrame
 * advances the first two, and BeginFixedStep advances the third and makes time and deltaTime
 * answer from it until EndFixedStep. Each fixed step must be closed, as BeginFrame does not clear
 * the flag.
 */
#include "platform/engine/time.h"

#include <chrono>

namespace engine {
namespace {

constexpr float kDefaultFixedDelta = 0.02f;

// Sums are kept as doubles because a float near 100000 seconds can only move in steps of about
// 0.008.
struct TimeState {
  double time = 0.0;
  double delta = 0.0;
  float scale = 1.0f;
  double unscaled_time = 0.0;
  double unscaled_delta = 0.0;
  double fixed_time = 0.0;
  float fixed_delta = kDefaultFixedDelta;
  int64_t frame_count = 0;
  bool in_fixed_step = false;
};

TimeState& State() {
  static TimeState state;
  return state;
}

// Kept outside TimeState, so Reset leaves the real clock running.
const std::chrono::steady_clock::time_point kStartup = std::chrono::steady_clock::now();

}  // namespace

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const TimeState& s = State();
  return s.in_fixed_step ? s.fixed_time : s.time;
}
float Time::deltaTime() {
  const TimeState& s = State();
  return s.in_fixed_step ? s.fixed_delta : static_cast<float>(s.delta);
}
float Time::timeScale() { return State().scale; }
void Time::set_timeScale(float scale) { State().scale = scale < 0.0f ? 0.0f : scale; }
float Time::unscaledTime() { return static_cast<float>(State().unscaled_time); }
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaled_delta); }
float Time::fixedTime() { return static_cast<float>(State().fixed_time); }
float Time::fixedDeltaTime() { return State().fixed_delta; }
void Time::set_fixedDeltaTime(float seconds) {
  // A zero or negative step would make the fixed loop spin forever.
  if (seconds > 0.0f) State().fixed_delta = seconds;
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeAsDouble()); }
double Time::realtimeAsDouble() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStartup).count();
}
int64_t Time::frameCount() { return State().frame_count; }

void Time::BeginFrame(float unscaled_delta) {
  TimeState& s = State();
  // A negative delta counts as 0, so a frame cannot move time backwards.
  const double dt = unscaled_delta > 0.0f ? unscaled_delta : 0.0;
  ++s.frame_count;
  s.unscaled_delta = dt;
  s.unscaled_time += dt;
  // With a delta of 0.1 and a scale of 0.5, scaled time gains 0.05 and unscaled time 0.1.
  s.delta = dt * s.scale;
  s.time += s.delta;
}

void Time::BeginFixedStep() {
  TimeState& s = State();
  s.fixed_time += s.fixed_delta;
  s.in_fixed_step = true;
}

void Time::EndFixedStep() { State().in_fixed_step = false; }

double Time::FixedAccumulated() {
  const TimeState& s = State();
  // Scaled time not yet covered by fixed steps: at time 0.05, two steps of 0.02 leave 0.01.
  return s.time - s.fixed_time;
}

// Also puts the time scale and the fixed step length back to their defaults.
void Time::Reset() { State() = TimeState{}; }

}  // namespace engine
