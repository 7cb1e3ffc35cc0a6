/*
 * Stamps a record with the clock at construction and renders its line on demand.
 */
#include "core/log/log_info.h"

#include "platform/text/format.h"

LogInfo::LogInfo(LogMessageType messageFlag, std::string format, LogArgs parameter)
    : m_messageFlag(messageFlag), format(std::move(format)), _parameter(std::move(parameter)),
      time(engine::DateTime::Now()) {}

std::string LogInfo::Message() const { return _parameter.empty() ? format : FormatLogArgs(format, _parameter); }

const std::string& LogInfo::ToString() const {
  // If Message throws, outStr stays empty and the next call formats again.
  if (!outStr) outStr = engine::Format("[{0:yyyy-MM-dd HH:mm:ss.ff}] {1}", time, Message());
  return *outStr;
}
