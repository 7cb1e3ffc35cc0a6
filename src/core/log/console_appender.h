// Log sink for a text console: coloured level tags, and a prompt and input
// line that are drawn again below every line. Its queue is drained by a pool
// work item, so Write returns at once.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "core/log/log_appender.h"

class ConsoleAppender : public ILogAppender {
 public:
  ConsoleAppender() = default;

  void Write(LogInfo info) override;
  LogMessageType Level() const override { return level.load(); }
  void Level(LogMessageType value) override { level.store(value); }

  // The console's text goes to standard output unless redirected (tests).
  using Output = std::function<void(std::string_view)>;
  static void SetOutput(Output output);
  // Returns once everything queued before the call has been written.
  static void Flush();
  // The current prompt and input line (what the drain last stored).
  static std::string Prompt();
  static std::string Input();

 private:
  std::atomic<LogMessageType> level{LogMessageType::MSG_INFO};
};
