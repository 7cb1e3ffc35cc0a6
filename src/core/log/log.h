// The leveled logger with pluggable sinks. No sink is registered at start:
// until one is (the scripts choose them), every call returns at once. Each
// call makes one record and hands a copy to every registered sink. Any thread
// may log; the sink list is copy-on-write, so changing it while another thread
// logs is safe. Nothing here throws into its caller.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/log_appender.h"
#include "core/log/log_arg.h"
#include "core/log/log_message_type.h"

class Log {
 public:
  static void Debug(std::string_view message);
  static void Debug(std::string_view format, LogArgs param);
  static void Info(std::string_view message);
  static void Info(std::string_view format, LogArgs param);
  static void Notice(std::string_view message);
  static void Notice(std::string_view format, LogArgs param);
  static void Warn(std::string_view message);
  static void Warn(std::string_view format, LogArgs param);

  static void Error(std::string_view message);
  static void Error(std::string_view format, LogArgs param);
  static void Error(std::string_view format, std::string_view param);
  static void Error(std::string_view format, int32_t param);
  static void Error(std::string_view message, std::string_view param1, std::string_view param2);
  static void Error(std::string_view message, std::string_view param1, std::string_view param2,
                    std::string_view param3);
  static void Error(std::string_view message, const std::exception& ex);
  static void Error(std::string_view message, std::string_view param1, const std::exception& ex);
  static void Error(std::string_view message, std::string_view param1, std::string_view param2,
                    const std::exception& ex);
  static void Error(std::string_view message, std::string_view param1, std::string_view param2,
                    std::string_view param3, const std::exception& ex);

  static void WriteLine(LogMessageType messageFlag, std::string_view strFormat, LogArgs args = {});

  // At most one sink of each concrete class is registered; false when refused.
  static bool AddAppender(std::shared_ptr<ILogAppender> appender);
  static bool RemoveAppender(const std::shared_ptr<ILogAppender>& appender);
  static void AddConsoleAppender();
  // Registers the file sink of `logFile` (a full path) at level `msgType`.
  static void ConfigLogFile(const std::string& logFile, LogMessageType msgType);
  // ConfigLogFile for `fileName` inside the log folder.
  static void LogToFile(LogMessageType msgType, std::string_view fileName);
  // Writes one record straight into the file sink of `fileName` inside the log
  // folder, without registering the sink (its level becomes `msgType`).
  static void LogToFile(std::string_view msg, std::string_view fileName, LogMessageType msgType);

  // The first level whose lower-case name contains the lower-cased text; MSG_NONE when none.
  static LogMessageType ParseLogMessageType(std::string_view str);
  static void SetLogLevel(std::string_view logLevel);

  template <class T>
  static LogMessageType GetMessageType() {
    for (const auto& a : *Appenders())
      if (dynamic_cast<T*>(a.get())) return a->Level();
    return LogMessageType::MSG_NONE;
  }
  template <class T>
  static void SetMessageLevel(LogMessageType level) {
    for (const auto& a : *Appenders())
      if (dynamic_cast<T*>(a.get())) a->Level(level);
  }

  // The persistent-data folder + "/logs/" (the project folder + "logs/" in an editor run).
  static std::string LogFolderRootPath();
  // A snapshot of the registered sinks, in order.
  static std::shared_ptr<const std::vector<std::shared_ptr<ILogAppender>>> Appenders();
  // Unregisters every sink (tests; the process itself never clears the list).
  static void ClearAppenders();

 private:
  static std::string LogFilePath(std::string_view fileName);
};
