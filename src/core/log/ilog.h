// A logger object's interface (levels as Log's). Its one implementation,
// DefultLog, writes nowhere.
#pragma once

#include <exception>
#include <string_view>

#include "core/log/log_arg.h"
#include "core/log/log_message_type.h"

// Offers two calls for a level, one with plain text and one with a format and its arguments; Error
// adds forms that end in an exception, after up to three single arguments. Level reads or sets the
// threshold, depending on the overload. The methods are pure virtual, so a new one must be defined
// in every concrete logger, and a class that overrides just some overloads of a name hides the
// others.
class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Debug(std::string_view message) = 0;
  virtual void Debug(std::string_view format, const LogArgs& param) = 0;
  virtual void Info(std::string_view message) = 0;
  virtual void Info(std::string_view format, const LogArgs& param) = 0;
  virtual void Warn(std::string_view message) = 0;
  virtual void Warn(std::string_view format, const LogArgs& param) = 0;
  virtual void Error(std::string_view message) = 0;
  virtual void Error(std::string_view format, const LogArgs& param) = 0;
  virtual void Error(std::string_view str, const std::exception& ex) = 0;
  virtual void Error(std::string_view str, const LogArg& param1, const std::exception& ex) = 0;
  virtual void Error(std::string_view str, const LogArg& param1, const LogArg& param2, const std::exception& ex) = 0;
  virtual void Error(std::string_view str, const LogArg& param1, const LogArg& param2, const LogArg& param3,
                     const std::exception& ex) = 0;
  virtual LogMessageType Level() const = 0;
  virtual void Level(LogMessageType level) = 0;
};
