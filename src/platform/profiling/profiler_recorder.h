// Recorders of the engine profiler's named stats. A recorder started on a
// stat keeps the newest `capacity` samples of it (older ones are overwritten)
// until it is disposed. Headless, nothing measures: whoever stands for the
// measuring side (the engine's own counters, or a test) reports samples with
// ProfilerStats::Report, and every recorder running on that stat keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ProfilerCategory { Internal, Memory, Render, Scripts };

class ProfilerRecorder {
 public:
  ProfilerRecorder() = default;
  // A running recorder; a capacity below 1 keeps one sample.
  static ProfilerRecorder StartNew(ProfilerCategory category, std::string_view statName, int capacity = 1);

  bool Valid() const { return state_ != nullptr; }
  int Capacity() const;
  // Samples kept so far, at most the capacity.
  int Count() const;
  // The newest sample, 0 before the first one.
  int64_t LastValue() const;
  // Copies up to `size` kept samples, oldest first, and answers how many.
  int CopyTo(int64_t* destination, int size) const;
  // Stops recording; the recorder reads as invalid afterwards.
  void Dispose();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

class ProfilerStats {
 public:
  // One frame's value of a stat, to every recorder running on it.
  static void Report(ProfilerCategory category, std::string_view statName, int64_t value);
  // Recorders running on a stat now.
  static int RunningRecorders(ProfilerCategory category, std::string_view statName);
};

}  // namespace engine
