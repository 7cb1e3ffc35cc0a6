// The framework logger, independent of Log and its sinks: one-line entries on
// standard output with level, time, frame and heap size; errors with the
// position they were written from, announced to listeners; and, while
// switched on, a per-run capture file of every engine console message (under
// the temporary-cache folder's "logs/"), written from whatever thread the
// engine logs on, one whole line at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "core/log/log_arg.h"
#include "core/singleton/nox_single.h"

namespace Nox {

class LogEnum {
 public:
  enum class LLogType : int32_t { All = 0, Trace = 1, Info = 2, Warning = 3, Error = 4 };
};

// "All", "Trace", "Info", "Warning", "Error".
const char* LLogTypeName(LogEnum::LLogType type);

// A call frame's position; empty names and line 0 where none is known.
struct StackFrame {
  std::string file;
  uint32_t line = 0;
  std::string method;
};

class LogManager : public Single<LogManager> {
 public:
  using LLogType = LogEnum::LLogType;
  using LogCallback = std::function<void(std::string_view condition, std::string_view stacktrace, LLogType type)>;
  using ErrorListener = std::function<void(std::string_view error)>;

  // Entries below this level are not written (readable and writable from Lua).
  static std::atomic<LLogType> LogLevel;
  // The frame number of the entries; while 0 the engine's frame count is written.
  static std::atomic<int64_t> TotalFrame;

  static void Trace(std::string_view log, const LogArgs& args = {});
  static void Info(std::string_view log, const LogArgs& args = {});
  static void Warning(std::string_view err, const LogArgs& args = {});
  static void LogWarning(std::string_view err, const LogArgs& args = {});
  static void Error(std::string_view err, const LogArgs& args = {},
                    std::source_location where = std::source_location::current());
  static void LogError(std::string_view err, const LogArgs& args = {},
                       std::source_location where = std::source_location::current());
  static void Logs(const LogArgs& logs);
  static void LogException(const std::exception& e, std::source_location where = std::source_location::current());
  static void LogErrorWithStack(std::string_view err, int stack,
                                std::source_location where = std::source_location::current());
  // The position of the code that asked (frames cannot be walked here, so
  // every depth answers the caller's own position).
  static StackFrame GetTopStack(int stack, std::source_location where = std::source_location::current());
  static void Assets(bool result);
  // Straight to standard output from any thread (an Info entry in an editor run).
  static void LogConsole_MultiThread(std::string_view log, const LogArgs& args = {});
  // Heap in use, in MB, on the thread that first used the class; 0 elsewhere.
  static double GetHeapUseMemory();

  // Listeners of captured engine console messages; the ids remove them.
  static int AddLogCallback(LogCallback callback);
  static void RemoveLogCallback(int id);
  static int AddLogErrorListener(ErrorListener listener);
  static void RemoveLogErrorListener(int id);

  static bool IsLogFile();
  static void IsLogFile(bool on);
  static void LogFileCallbackHandler(std::string_view condition, std::string_view stacktrace, LLogType type);
  // Appends "[FILE] HH:mm:ss.ffff" and the text as one line of the capture file.
  static bool LogToFile(std::string_view msg, const LogArgs& args = {});
  static std::string GetLogPath();
  static bool HasLogFile();
  static std::string LogFilePath();
  static bool IsEngineEditor();

 private:
  friend class Single<LogManager>;
  LogManager() = default;
  static void DoLog(std::string_view szMsg, const LogArgs& args, LLogType emLevel);
};

}  // namespace Nox
