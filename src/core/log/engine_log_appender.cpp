/*
 * Sends queued records to the engine console, one call for each record shown, with a level tag
 * before its text. The queue is static and shared by all writers, so a record may reach the
 * console on the thread of another writer that was already draining.
 */
#include "core/log/engine_log_appender.h"

#include "core/log/log_failure.h"
#include "core/log/log_queue.h"
#include "platform/console/console.h"

namespace {

LogQueue s_LogInfoQueue;
std::mutex s_LockLogInfoQueue;

void WriteBatch(const std::vector<LogInfo>& batch) {
  for (const auto& info : batch) {
    try {
      switch (info.MessageFlag()) {
        case LogMessageType::MSG_NOTICE: engine::Console::Warning("[NOTICE]: " + info.ToString()); break;
        case LogMessageType::MSG_WARNING: engine::Console::Warning("[WARNING]: " + info.ToString()); break;
        case LogMessageType::MSG_ERROR: engine::Console::Error("[ERROR]: " + info.ToString()); break;
        case LogMessageType::MSG_FATALERROR: engine::Console::Error("[FATAL_ERROR]: " + info.ToString()); break;
        default: break;
      }
    } catch (const std::exception& e) {
      // The failed record is skipped and the rest of the batch still goes out.
      ReportLogFailure("EngineLogAppender: " + LogArg::ErrorText(e) + "\n");
    }
  }
}

}  // namespace

void EngineLogAppender::Write(LogInfo info) {
  if (info.MessageFlag() < Level()) return;
  if (EnqueueLogRecord(s_LockLogInfoQueue, s_LogInfoQueue, std::move(info)))
    DrainLogQueue(s_LockLogInfoQueue, s_LogInfoQueue, WriteBatch);
}
