// Records what reaches the engine console while it lives (tests assert on log lines).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace testing_support {

struct CapturedEntry {
  engine::LogType type;
  std::string message;
};

class ConsoleCapture {
 public:
  explicit ConsoleCapture(bool echo = false);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::vector<CapturedEntry> Entries() const;
  // Number of entries of `type` whose message contains `needle`.
  int Count(engine::LogType type, const std::string& needle = {}) const;
  bool Contains(const std::string& needle) const;
  void Clear();

 private:
  int id_;
  mutable std::mutex mutex_;
  std::vector<CapturedEntry> entries_;
};

}  // namespace testing_support
