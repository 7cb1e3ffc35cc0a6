// Log sink for a debugger's output: the record's text line on standard error.
// It writes there rather than through Log or the engine console, so it can
// never feed itself. Input and prompt records only update its stored texts.
#pragma once

#include <atomic>
#include <string>

#include "core/log/log_appender.h"

class DebugAppender : public ILogAppender {
 public:
  DebugAppender() = default;

  void Write(LogInfo info) override;
  LogMessageType Level() const override { return level.load(); }
  void Level(LogMessageType value) override { level.store(value); }

  static std::string Prompt();
  static std::string Input();

 private:
  std::atomic<LogMessageType> level{LogMessageType::MSG_INFO};
};
