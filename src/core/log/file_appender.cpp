/*
 * Keeps a process-wide map from path to sink and appends each sink's records to its file.
 * GetAppender finds or makes the sink; Write filters by level, queues the record and, if no drain
 * is under way, has WriteBatch append what is queued. Failures while writing go to
 * ReportLogFailure, since a log call could come back to this same sink.
 */
#include "core/log/file_appender.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "core/log/log.h"
#include "core/log/log_failure.h"

namespace {

// One lock for the queues of every file sink.
std::mutex s_lockLogFileInfoQueue;

struct AppenderMap {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<FileAppender>, std::less<>> map;
};

AppenderMap& s_appenderMap() {
  static AppenderMap map;
  return map;
}

}  // namespace

std::shared_ptr<FileAppender> FileAppender::GetAppender(const std::string& fileName) {
  AppenderMap& appenders = s_appenderMap();
  std::shared_ptr<FileAppender> appender;
  {
    std::lock_guard guard(appenders.lock);
    auto it = appenders.map.find(fileName);
    // An empty fileName marks a sink whose folder step has not succeeded, as the name is set only
    // after it.
    if (it != appenders.map.end()) return it->second->fileName.empty() ? nullptr : it->second;
    // The constructor is private, so std::make_shared cannot be used.
    appender.reset(new FileAppender());
    appenders.map.emplace(fileName, appender);
  }
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
  if (folder.empty() || ec) {
    if (ec) Log::Error("Making the log folder '" + folder.string() + "' failed: " + ec.message());
    return nullptr;
  }
  appender->fileName = fileName;
  return appender;
}

void FileAppender::Level(LogMessageType value) {
  // MSG_DOS_PROMPT is above MSG_FATALERROR, so the two tests in Write then refuse every record.
  // Level() reads back MSG_DOS_PROMPT, not MSG_NONE.
  LeveledAppender::Level(value == LogMessageType::MSG_NONE ? LogMessageType::MSG_DOS_PROMPT : value);
}

void FileAppender::Write(LogInfo info) {
  const LogMessageType flag = info.MessageFlag();
  if (flag > LogMessageType::MSG_FATALERROR || flag < Level()) return;
  if (EnqueueLogRecord(s_lockLogFileInfoQueue, logFileInfoQueue, std::move(info)))
    DrainLogQueue(s_lockLogFileInfoQueue, logFileInfoQueue, [this](const auto& batch) { WriteBatch(batch); });
}

void FileAppender::WriteBatch(const std::vector<LogInfo>& batch) {
  std::string out;
  for (const auto& info : batch) {
    try {
      out += info.ToString();
      out += '\n';
    } catch (const std::exception& e) {
      ReportLogFailure("FileAppender '" + fileName + "': " + LogArg::ErrorText(e) + "\n");
    }
  }
  std::FILE* file = std::fopen(fileName.c_str(), "ab");
  if (!file) {
    ReportLogFailure("FileAppender: cannot open '" + fileName + "': " + std::strerror(errno) + "\n");
    return;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose comes first in the test: it must run even after a short write, and it flushes buffered
  // bytes, so a full disk may show only here.
  if (std::fclose(file) != 0 || !written)
    ReportLogFailure("FileAppender: cannot write '" + fileName + "': " + std::strerror(errno) + "\n");
}
