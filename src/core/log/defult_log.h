// The logger object without output (nothing in the system makes one; it
// keeps the sinks it is given and writes to none of them).
#pragma once

#include <memory>
#include <vector>

#include "core/log/ilog.h"
#include "core/log/log_appender.h"

class DefultLog : public ILog {
 public:
  void Debug(std::string_view) override {}
  void Debug(std::string_view, const LogArgs&) override {}
  void Info(std::string_view) override {}
  void Info(std::string_view, const LogArgs&) override {}
  void Warn(std::string_view) override {}
  void Warn(std::string_view, const LogArgs&) override {}
  void Error(std::string_view) override {}
  void Error(std::string_view, const LogArgs&) override {}
  void Error(std::string_view, const std::exception&) override {}
  void Error(std::string_view, const LogArg&, const std::exception&) override {}
  void Error(std::string_view, const LogArg&, const LogArg&, const std::exception&) override {}
  void Error(std::string_view, const LogArg&, const LogArg&, const LogArg&, const std::exception&) override {}
  LogMessageType Level() const override { return level_; }
  void Level(LogMessageType level) override { level_ = level; }

  // False (logged) for a null sink.
  bool AddAppender(std::shared_ptr<ILogAppender> appender);
  std::size_t appender_count() const { return appenders_.size(); }

 private:
  LogMessageType level_ = LogMessageType::MSG_DEBUG;
  std::vector<std::shared_ptr<ILogAppender>> appenders_;
};
