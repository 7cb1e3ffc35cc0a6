// Log sink into one append-only text file per path: one line per record,
// "[yyyy-MM-dd HH:mm:ss.ff] message". The file is opened only while a batch
// is written, by the writer that finds the sink idle. File sinks are made
// through GetAppender only, so there is one sink per path for the process.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "core/log/leveled_appender.h"
#include "core/log/log_queue.h"

class FileAppender : public LeveledAppender {
 public:
  // The sink of `fileName` (a full path), made with its folder on first use;
  // null when the path has no folder part or the folder cannot be made. The
  // sink stays known in both cases, so a later call does not try again.
  static std::shared_ptr<FileAppender> GetAppender(const std::string& fileName);

  void Write(LogInfo info) override;
  using LeveledAppender::Level;
  // MSG_NONE switches a file sink off (it never writes above MSG_FATALERROR).
  void Level(LogMessageType value) override;
  const std::string& FileName() const { return fileName; }

 private:
  FileAppender() : LeveledAppender(LogMessageType::MSG_NOTICE) {}
  void WriteBatch(const std::vector<LogInfo>& batch);

  std::string fileName;
  LogQueue logFileInfoQueue;
};
