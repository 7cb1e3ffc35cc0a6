/*
 * Sends each log entry to standard error and then to the registered handlers, all on the calling
 * thread. One process-wide state holds the two switches, the handler list and two separate locks:
 * one keeps printed entries whole, the other covers changes to the list. The list is replaced, not
 * edited, so a writer can walk its own snapshot with no lock held.
 */
#include "platform/console/console.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct HandlerEntry {
  int id;
  Console::Handler handler;
};
using HandlerList = std::vector<HandlerEntry>;

struct ConsoleState {
  std::mutex mutex;  // guards `handlers` (the pointer) and `next_id`
  // A published list is const and shared; whoever holds the pointer may read it without the mutex.
  std::shared_ptr<const HandlerList> handlers = std::make_shared<HandlerList>();
  int next_id = 1;
  std::mutex output;  // one entry at a time on standard error
  std::atomic<bool> echo{true};
  std::atomic<bool> logEnabled{true};
};

// Built on first use, so code that logs during static initialization finds it ready.
ConsoleState& State() {
  static ConsoleState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Console::Log(std::string_view message) { Write(LogType::Log, message); }
void Console::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Console::Error(std::string_view message) { Write(LogType::Error, message); }
void Console::Exception(std::string_view message, std::string_view stack) {
  Write(LogType::Exception, message, stack);
}

void Console::Write(LogType type, std::string_view message, std::string_view stack) {
  ConsoleState& s = State();
  if (!s.logEnabled.load(std::memory_order_relaxed)) return;
  if (s.echo.load(std::memory_order_relaxed)) {
    std::lock_guard lock(s.output);
    if (type == LogType::Log) {
      // The views need not end in a NUL, hence the explicit length.
      std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
      std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
    }
    if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
  }
  std::shared_ptr<const HandlerList> handlers;
  {
    // The lock covers only the pointer copy. Handlers run outside it, so they may log or add and
    // remove handlers without deadlock; a handler that logs is called again for its own entry.
    std::lock_guard lock(s.mutex);
    handlers = s.handlers;
  }
  // The entry only borrows the caller's text, so a handler that keeps it must copy it.
  const ConsoleEntry entry{message, stack, type};
  for (const auto& h : *handlers) {
    try {
      h.handler(entry);
    } catch (...) {
      // A failing handler must not stop the others nor the caller; there is
      // nowhere safer to report it than standard error.
      std::fprintf(stderr, "[Error] console handler %d threw\n", h.id);
    }
  }
}

int Console::AddHandler(Handler handler) {
  ConsoleState& s = State();
  std::lock_guard lock(s.mutex);
  // Copies the list and publishes the copy, leaving writers in mid-walk undisturbed. Ids start at
  // 1 and are not reused on removal.
  auto next = std::make_shared<HandlerList>(*s.handlers);
  const int id = s.next_id++;
  next->push_back({id, std::move(handler)});
  s.handlers = std::move(next);
  return id;
}

void Console::RemoveHandler(int id) {
  ConsoleState& s = State();
  std::lock_guard lock(s.mutex);
  // A Write that already took its snapshot can still call the removed handler after this returns.
  // An unknown id changes nothing.
  auto next = std::make_shared<HandlerList>();
  for (const auto& h : *s.handlers)
    if (h.id != id) next->push_back(h);
  s.handlers = std::move(next);
}

void Console::SetEcho(bool echo) { State().echo.store(echo); }
bool Console::logEnabled() { return State().logEnabled.load(); }
void Console::set_logEnabled(bool enabled) { State().logEnabled.store(enabled); }

}  // namespace engine
