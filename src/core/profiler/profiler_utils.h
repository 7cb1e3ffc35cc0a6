// Timing tools for the scripts' own work: named stopwatches that also measure
// how much the heap grew, a timer for one callback, and a stack of ten named
// time records. Results go to files in the log folder ("<key>.log",
// "callback.log"), to the registered Log sinks, or back to the caller.
// Main thread only; nothing here is locked.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/util/uwatch_result.h"
#include "platform/reflection/enum_info.h"

namespace Nox {

class ProfilerUtils {
 public:
  static constexpr int kRecordSlots = 10;
  static constexpr const char* kCallbackLogFile = "callback.log";
  // The label of the label-less WatchPerformance, written as it stands.
  static constexpr const char* kDefaultPerformanceLabel = "执行耗费时间:{0}s";

  ProfilerUtils() = default;

  // Starts (or restarts) the key's stopwatch with the current heap size as
  // its baseline.
  static void BeginWatch(std::string_view key);
  template <class E>
    requires std::is_enum_v<E>
  static void BeginWatch(E emKey) {
    BeginWatch(NameOf(emKey));
  }
  // As BeginWatch with a baseline of 0: the end reports the whole heap.
  static void BeginRestart(std::string_view key);
  // Stops the key's stopwatch: elapsed whole milliseconds and heap growth in
  // KB (1024 bytes), written to "<key>.log" when asked. An unknown key is
  // logged and answers zeros.
  static UWatchResult EndWatch(std::string_view key, std::string_view customLogInfo, bool writeToFile);
  template <class E>
    requires std::is_enum_v<E>
  static void EndWatch(E emKey) {
    EndWatch(NameOf(emKey), {}, false);
  }

  // Times `callback` (exceptions pass through, and then nothing is written)
  // and appends "<label>,<seconds>" to "callback.log".
  static void WatchPerformance(std::string_view outputStr, const std::function<void()>& callback);
  static void WatchPerformance(const std::function<void()>& callback) {
    WatchPerformance(kDefaultPerformanceLabel, callback);
  }

  // Pushes a record; an eleventh replaces the first slot.
  static void BeginRecordTime(std::string_view key);
  // Pops the newest record into "[RecordTime] <key> use <seconds>s"; with
  // none open it logs that and answers "".
  static std::string EndRecordTime(bool printLog);

  static void BeginSample(std::string_view) {}
  static void Dump() {}

 private:
  using Clock = std::chrono::steady_clock;
  struct Stopwatch {
    Clock::time_point started;
    int64_t heapBaseline = 0;
  };
  template <class E>
  static std::string NameOf(E value) {
    const engine::EnumInfo* info = engine::EnumInfo::Of<E>();
    const auto number = static_cast<int64_t>(value);
    return info ? info->ToText(number) : std::to_string(number);
  }
  static void Start(std::string_view key, int64_t baseline);

  static inline std::unique_ptr<std::map<std::string, Stopwatch, std::less<>>> _watcherDict;
  static inline std::array<float, kRecordSlots> _recordTime{};
  static inline std::array<std::string, kRecordSlots> _recordKey{};
  static inline int32_t _recordPos = 0;
};

}  // namespace Nox
