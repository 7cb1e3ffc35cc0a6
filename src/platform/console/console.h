// The engine console: every diagnostic of the engine and the game goes through
// here. Entries print to standard error and reach every registered handler on
// the thread that logged them (handlers must be thread-safe themselves).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

struct ConsoleEntry {
  std::string_view message;
  std::string_view stack;
  LogType type;
};

class Console {
 public:
  using Handler = std::function<void(const ConsoleEntry&)>;

  static void Log(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message, std::string_view stack = {});
  static void Write(LogType type, std::string_view message, std::string_view stack = {});

  // Handlers see every entry; adding or removing one while others log is safe.
  static int AddHandler(Handler handler);
  static void RemoveHandler(int id);

  // Standard error output can be silenced (benchmarks, noisy tests); handlers still run.
  static void SetEcho(bool echo);
  // Off drops every entry: neither standard error nor the handlers see it.
  static bool logEnabled();
  static void set_logEnabled(bool enabled);
};

}  // namespace engine
