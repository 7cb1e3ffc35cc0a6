// A sink of Log. Write filters by the sink's level and queues the record; the
// sink writes it out on its own schedule. Write never throws.
#pragma once

#include "core/log/log_info.h"
#include "core/log/log_message_type.h"

class ILogAppender {
 public:
  virtual ~ILogAppender() = default;
  virtual void Write(LogInfo info) = 0;
  virtual LogMessageType Level() const = 0;
  virtual void Level(LogMessageType level) = 0;
};
