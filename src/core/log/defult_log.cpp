/*
 * Stores sinks in the order they are given, and keeps a sink twice when added twice.
 */
#include "core/log/defult_log.h"

#include "platform/console/console.h"

bool DefultLog::AddAppender(std::shared_ptr<ILogAppender> appender) {
  if (!appender) {
    engine::Console::Error("DefultLog.AddAppender: the argument 'appender' is null");
    return false;
  }
  appenders_.push_back(std::move(appender));
  return true;
}
