// Log sink into the engine console: notices and warnings become engine
// warnings, errors and fatal errors engine errors; other levels write nothing.
// Drained by the writer that finds it idle.
#pragma once


#include "core/log/leveled_appender.h"

class EngineLogAppender : public LeveledAppender {
 public:
  EngineLogAppender() : LeveledAppender(LogMessageType::MSG_INFO) {}

  void Write(LogInfo info) override;
  using LeveledAppender::Level;

};
