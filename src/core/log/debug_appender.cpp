/*
 * Gathers a batch into one string and writes it to standard error in one call. There is no worker:
 * the thread whose EnqueueLogRecord call returns true drains the queue before its Write returns,
 * and so may write other threads' records too.
 */
#include "core/log/debug_appender.h"

#include <cstdio>

#include "core/log/log_failure.h"
#include "core/log/log_queue.h"

namespace {

LogQueue s_LogInfoQueue;
std::mutex s_LockLogInfoQueue;
// Guards the two texts below, which the draining thread sets while others may read them.
std::mutex s_textLock;
std::string s_strInput;
std::string s_strDosPrompt;

void WriteBatch(const std::vector<LogInfo>& batch) {
  std::string out;
  for (const auto& info : batch) {
    try {
      switch (info.MessageFlag()) {
        case LogMessageType::MSG_INPUT: {
          std::lock_guard guard(s_textLock);
          s_strInput = info.Message();
          break;
        }
        case LogMessageType::MSG_DOS_PROMPT: {
          std::lock_guard guard(s_textLock);
          s_strDosPrompt = info.Message();
          break;
        }
        case LogMessageType::MSG_LOAD: break;
        default:
          out += info.ToString();
          out += '\n';
      }
    } catch (const std::exception& e) {
      ReportLogFailure("DebugAppender: " + LogArg::ErrorText(e) + "\n");
    }
  }
  // Empty when the batch held only input, prompt, load or failed records.
  if (!out.empty()) std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

void DebugAppender::Write(LogInfo info) {
  if (info.MessageFlag() < Level()) return;
  if (EnqueueLogRecord(s_LockLogInfoQueue, s_LogInfoQueue, std::move(info)))
    DrainLogQueue(s_LockLogInfoQueue, s_LogInfoQueue, WriteBatch);
}

std::string DebugAppender::Prompt() {
  std::lock_guard guard(s_textLock);
  return s_strDosPrompt;
}

std::string DebugAppender::Input() {
  std::lock_guard guard(s_textLock);
  return s_strInput;
}
