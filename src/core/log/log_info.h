// One record of Log: level, message or composite format with its arguments,
// and the local time it was made. Every sink and queue entry holds its own
// copy; the text line is built on first use and kept in that copy.
#pragma once

#include <optional>
#include <string>

#include "core/log/log_arg.h"
#include "core/log/log_message_type.h"
#include "platform/text/date_time.h"

class LogInfo {
 public:
  LogInfo(LogMessageType messageFlag, std::string format, LogArgs parameter = {});

  LogMessageType MessageFlag() const { return m_messageFlag; }
  const std::string& Format() const { return format; }
  const LogArgs& Parameter() const { return _parameter; }
  const engine::DateTime& Time() const { return time; }
  // True when the record has NO parameters.
  bool IsHaveParam() const { return _parameter.empty(); }

  // The message: the format filled with the parameters when there are any,
  // else the format as it stands (braces untouched). Throws engine::FormatError
  // when the parameters do not fit the format.
  std::string Message() const;
  // "[yyyy-MM-dd HH:mm:ss.ff] message", stamped with the creation time.
  const std::string& ToString() const;

 private:
  LogMessageType m_messageFlag;
  std::string format;
  LogArgs _parameter;
  engine::DateTime time;
  mutable std::optional<std::string> outStr;
};
