// The level every sink keeps, readable and writable from any thread.
#pragma once

#include <atomic>

#include "core/log/log_appender.h"

class LeveledAppender : public ILogAppender {
 public:
  explicit LeveledAppender(LogMessageType level) : level_(level) {}
  LogMessageType Level() const override { return level_.load(); }
  void Level(LogMessageType value) override { level_.store(value); }

 private:
  std::atomic<LogMessageType> level_;
};
