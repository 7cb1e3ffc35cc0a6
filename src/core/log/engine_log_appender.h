// Log sink into the engine console: notices and warnings become engine
// warnings, errors and fatal errors engine errors; other levels write nothing.
// Drained by the writer that finds it idle.
#pragma once

#include <atomic>

#include "core/log/log_appender.h"

class EngineLogAppender : public ILogAppender {
 public:
  EngineLogAppender() = default;

  void Write(LogInfo info) override;
  LogMessageType Level() const override { return level.load(); }
  void Level(LogMessageType value) override { level.store(value); }

 private:
  std::atomic<LogMessageType> level{LogMessageType::MSG_INFO};
};
