// Log sink for a text console: coloured level tags, and a prompt and input
// line that are drawn again below every line. Its queue is drained by a pool
// work item, so Write returns at once.
#pragma once

#include <functional>
#include <string_view>

#include "core/log/leveled_appender.h"

class ConsoleAppender : public LeveledAppender {
 public:
  ConsoleAppender() : LeveledAppender(LogMessageType::MSG_INFO) {}

  void Write(LogInfo info) override;
  using LeveledAppender::Level;

  // The console's text goes to standard output unless redirected (tests).
  using Output = std::function<void(std::string_view)>;
  static void SetOutput(Output output);
  // Returns once everything queued before the call has been written.
  static void Flush();
  // The current prompt and input line (what the drain last stored).
  static std::string Prompt();
  static std::string Input();

};
