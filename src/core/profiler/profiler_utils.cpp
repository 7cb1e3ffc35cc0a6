/*
 * Named stopwatches share one map: a begin call stores a start time and a heap baseline under its
 * key, and the end call subtracts both, can log a line and erases the entry, so each end needs a
 * begin of its own. Callback timing keeps its start in a local variable and touches none of that
 * state. Time records use two parallel arrays and one shared position, so they close in the
 * reverse of the order they were opened.
 */
#include "core/profiler/profiler_utils.h"

#include "core/log/log.h"
#include "platform/engine/heap.h"
#include "platform/engine/time.h"
#include "platform/text/format.h"

namespace Nox {

void ProfilerUtils::Start(std::string_view key, int64_t baseline) {
  if (!_watcherDict) _watcherDict = std::make_unique<std::map<std::string, Stopwatch, std::less<>>>();
  auto it = _watcherDict->find(key);
  // A string is built only for a new key; a key already running has its start and baseline
  // overwritten, with no nesting.
  if (it == _watcherDict->end()) it = _watcherDict->emplace(std::string(key), Stopwatch{}).first;
  it->second.heapBaseline = baseline;
  // Read last, so the lookup and any allocation above are not timed.
  it->second.started = Clock::now();
}

void ProfilerUtils::BeginWatch(std::string_view key) { Start(key, engine::Heap::TotalBytes()); }

void ProfilerUtils::BeginRestart(std::string_view key) { Start(key, 0); }

UWatchResult ProfilerUtils::EndWatch(std::string_view key, std::string_view customLogInfo, bool writeToFile) {
  if (!_watcherDict) _watcherDict = std::make_unique<std::map<std::string, Stopwatch, std::less<>>>();
  const auto it = _watcherDict->find(key);
  if (it == _watcherDict->end()) {
    Log::Error("Not exist StopWatch " + std::string(key));
    return UWatchResult();
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - it->second.started);
  const auto ms = static_cast<float>(elapsed.count());
  // A heap 3072 bytes above the baseline gives 3.
  const auto growth = static_cast<float>(static_cast<double>(engine::Heap::TotalBytes() - it->second.heapBaseline) /
                                         1024.0);
  if (writeToFile) {
    const std::string_view label = customLogInfo.empty() ? key : customLogInfo;
    // The log shows seconds while the result carries milliseconds: 1500 ms is written as
    // 1.5000000s.
    if (auto line = engine::TryFormat("[Watcher] {0}, CostTime: {1:F7}s, MemDiff: {2}KB", label, ms / 1000.0f, growth)) {
      Log::LogToFile(*line, std::string(key) + ".log", LogMessageType::MSG_INFO);
    }
  }
  // A second end for the same key now takes the error branch.
  _watcherDict->erase(it);
  return UWatchResult(growth, ms);
}

void ProfilerUtils::WatchPerformance(std::string_view outputStr, const std::function<void()>& callback) {
  const Clock::time_point started = Clock::now();
  if (callback) callback();
  // Fractions of a millisecond are kept here, unlike in EndWatch.
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - started;
  if (auto line = engine::TryFormat("{0},{1:F7}", outputStr, elapsed.count() / 1000.0)) {
    Log::LogToFile(*line, kCallbackLogFile, LogMessageType::MSG_INFO);
  }
}

void ProfilerUtils::BeginRecordTime(std::string_view key) {
  if (_recordPos >= kRecordSlots) {
    Log::Info("超出设置上限,进行替换第一个");
    _recordPos = 0;
  }
  _recordTime[_recordPos] = engine::Time::realtimeSinceStartup();
  _recordKey[_recordPos] = std::string(key);
  ++_recordPos;
}

std::string ProfilerUtils::EndRecordTime(bool printLog) {
  if (_recordPos <= 0) {
    Log::Error("EndRecordTime: no time record is open");
    return {};
  }
  // The position names the next free slot, so it steps back first: at 3, the newest record is in
  // slot 2.
  --_recordPos;
  const double elapsed = static_cast<double>(engine::Time::realtimeSinceStartup() - _recordTime[_recordPos]);
  std::string text = engine::TryFormat("[RecordTime] {0} use {1}s", _recordKey[_recordPos], elapsed).value_or("");
  if (printLog) Log::Info(text);
  return text;
}

}  // namespace Nox
