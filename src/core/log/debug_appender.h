// Log sink for a debugger's output: the record's text line on standard error.
// It writes there rather than through Log or the engine console, so it can
// never feed itself. Input and prompt records only update its stored texts.
#pragma once

#include <string>

#include "core/log/leveled_appender.h"

class DebugAppender : public LeveledAppender {
 public:
  DebugAppender() : LeveledAppender(LogMessageType::MSG_INFO) {}

  void Write(LogInfo info) override;
  using LeveledAppender::Level;

  static std::string Prompt();
  static std::string Input();

};
