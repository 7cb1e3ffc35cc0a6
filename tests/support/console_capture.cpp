/*
 * Registers a console handler that stores entries under a mutex, which the queries also take, so
 * logging and asserting may happen on different threads.
 */
#include "support/console_capture.h"

namespace testing_support {

ConsoleCapture::ConsoleCapture(bool echo) {
  engine::Console::SetEcho(echo);
  id_ = engine::Console::AddHandler([this](const engine::ConsoleEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back({e.type, std::string(e.message)});
  });
}

ConsoleCapture::~ConsoleCapture() {
  // The handler captures this, so it is removed before the members go.
  engine::Console::RemoveHandler(id_);
  engine::Console::SetEcho(true);
}

std::vector<CapturedEntry> ConsoleCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

int ConsoleCapture::Count(engine::LogType type, const std::string& needle) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.type == type && e.message.find(needle) != std::string::npos) ++n;
  return n;
}

bool ConsoleCapture::Contains(const std::string& needle) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_)
    if (e.message.find(needle) != std::string::npos) return true;
  return false;
}

void ConsoleCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace testing_support
