/*
 * Formats log entries and writes them to standard output, and passes engine console messages on to
 * registered listeners. The level methods meet in DoLog, which filters, adds the prefix and calls
 * WriteStdout; errors go through LogErrorWithStack first, which adds the position and afterwards
 * tells the error listeners. Engine messages take another path: the handler set by
 * InstallEngineHook calls OnLogCallback, and while capture is on its listeners include
 * LogFileCallbackHandler, which appends to the file through LogToFile. Shared data lives in one
 * State reached through S(), with separate locks for the capture path, the file and standard
 * output.
 */
#include "core/log/log_manager.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/log/debugger.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/console/console.h"
#include "platform/engine/heap.h"
#include "platform/engine/time.h"
#include "platform/text/date_time.h"
#include "platform/text/format.h"

namespace Nox {
namespace {

using LLogType = LogEnum::LLogType;

// A multicast handler: the list is replaced on every change, and the listeners
// of one list object run one message at a time.
template <class Fn>
class Multicast {
 public:
  struct List {
    std::recursive_mutex running;  // a listener may log again on the same thread
    std::vector<std::pair<int, Fn>> entries;
  };

  // Builds a new list and swaps it in, leaving the old one untouched for threads still walking it.
  // A listener may therefore add or remove listeners while it runs, since lock_ is not held during
  // calls.
  int Add(Fn fn) {
    std::lock_guard guard(lock_);
    auto next = std::make_shared<List>();
    next->entries = list_->entries;
    const int id = ++next_id_;
    next->entries.emplace_back(id, std::move(fn));
    list_ = std::move(next);
    return id;
  }
  // A listener removed during a delivery can still be called from the older list, so what it
  // captures must outlive that delivery. An unknown id removes nothing.
  void Remove(int id) {
    std::lock_guard guard(lock_);
    auto next = std::make_shared<List>();
    next->entries = list_->entries;
    std::erase_if(next->entries, [id](const auto& e) { return e.first == id; });
    list_ = std::move(next);
  }
  std::shared_ptr<List> Current() const {
    std::lock_guard guard(lock_);
    return list_;
  }

 private:
  mutable std::mutex lock_;
  std::shared_ptr<List> list_ = std::make_shared<List>();
  int next_id_ = 0;
};

// Class state, set up on first use.
struct State {
  State() : mainthreadid(std::this_thread::get_id()), IsEngineEditor(engine::AppPlatform::isEditor()) {}

  // The thread that first reaches S(). GetHeapUseMemory measures only there, so the first use has
  // to come from the main thread for its entries to show a heap figure.
  std::thread::id mainthreadid;
  bool IsEngineEditor;
  Multicast<LogManager::LogCallback> LogCallbackEvent;
  Multicast<LogManager::ErrorListener> LogErrorEvent;
  std::once_flag hook_once;
  std::mutex capture_lock;         // guards the capture ids and the path
  std::vector<int> capture_ids;    // one per time the capture was switched on
  std::string log_file_path;
  std::mutex file_lock;            // one capture line at a time
  std::mutex stdout_lock;          // one entry at a time
};

// Call it with capture_lock held and copy the result before letting go, as the reference points
// into the shared state.
const std::string& InitLog2File(State& s);

// "game_<y>_<M>_<d>_<H>_<m>_<s>.log" in the capture folder; empty while the app's folders are unknown.
std::string CapturePath(bool editor) {
  const std::string base = editor ? engine::AppPaths::dataPath() : engine::AppPaths::temporaryCachePath();
  if (base.empty()) return {};
  const std::string folder = base + (editor ? "/../logs/" : "/logs/");
  const engine::DateTime now = engine::DateTime::Now();
  return folder + engine::Format("game_{0}_{1}_{2}_{3}_{4}_{5}.log", now.year, now.month, now.day, now.hour,
                                 now.minute, now.second);
}

State& S() {
  static State state;
  // The capture path is fixed at the class's first use when the cache folder is known by then.
  static const bool initialised = [] {
    std::lock_guard guard(state.capture_lock);
    InitLog2File(state);
    return true;
  }();
  (void)initialised;
  return state;
}

void WriteStdout(std::string_view text) {
  std::lock_guard guard(S().stdout_lock);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The text formatted with `args`, or as it stands when there are none or
// they do not fit (a logger must not fail its caller).
std::string Formatted(std::string_view text, const LogArgs& args) {
  // Text without arguments is not parsed, so braces in it stay as they are; callers that have
  // already formatted a message pass {} to keep it from being formatted twice.
  if (args.empty()) return std::string(text);
  try {
    return FormatLogArgs(text, args);
  } catch (const std::exception&) {
    return std::string(text);
  }
}

LLogType FromEngine(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error: return LLogType::Error;
    case engine::LogType::Warning: return LLogType::Warning;
    default: return LLogType::Info;
  }
}

void OnLogCallback(std::string_view condition, std::string_view stacktrace, LLogType type) {
  // The shared pointer keeps this list and its listeners alive even if another thread replaces it
  // during the loop. The running lock belongs to the list, so deliveries from an old and a new
  // list can overlap.
  const auto list = S().LogCallbackEvent.Current();
  if (list->entries.empty()) return;
  std::lock_guard guard(list->running);
  for (const auto& [id, listener] : list->entries) listener(condition, stacktrace, type);
}

void InstallEngineHook() {
  std::call_once(S().hook_once, [] {
    engine::Console::AddHandler(
        [](const engine::ConsoleEntry& e) { OnLogCallback(e.message, e.stack, FromEngine(e.type)); });
  });
}

// Fixes the capture path once the temporary-cache folder is known (under capture_lock).
const std::string& InitLog2File(State& s) {
  // An empty path means not fixed yet, so each call tries again until the folder is known and can
  // be made. From then on the name is kept, and the whole run goes into one file.
  if (s.log_file_path.empty()) {
    const std::string path = CapturePath(s.IsEngineEditor);
    if (path.empty()) return s.log_file_path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
      const std::string why = "LogManager: capture folder for '" + path + "' cannot be made: " + ec.message() + "\n";
      // Written directly because WriteStdout calls S(), and this can run inside the initialisation
      // of S(), where entering it again is undefined behaviour.
      std::fwrite(why.data(), 1, why.size(), stdout);
      return s.log_file_path;
    }
    s.log_file_path = path;
  }
  return s.log_file_path;
}

}  // namespace

std::atomic<LLogType> LogManager::LogLevel{LLogType::Info};
std::atomic<int64_t> LogManager::TotalFrame{0};

const char* LLogTypeName(LLogType type) {
  switch (type) {
    case LLogType::All: return "All";
    case LLogType::Trace: return "Trace";
    case LLogType::Info: return "Info";
    case LLogType::Warning: return "Warning";
    case LLogType::Error: return "Error";
  }
  // Reached when a number outside the enumeration was cast to the type; callers can rely on a
  // non-null name.
  return "Info";
}

void LogManager::DoLog(std::string_view szMsg, const LogArgs& args, LLogType emLevel) {
  // With LogLevel at Warning (3), Info (2) is dropped here before any formatting is paid for, and
  // Error (4) passes.
  if (emLevel < LogLevel.load()) return;
  const std::string message = Formatted(szMsg, args);
  const int64_t frame = TotalFrame.load() != 0 ? TotalFrame.load() : engine::Time::frameCount();
  std::string line;
  if (!engine::TryFormatTo(line, "[{0}] {1:HH:mm:ss.fff}(frame:{2},mem:{3:0.##}MB){4}", LLogTypeName(emLevel),
                           engine::DateTime::Now(), frame, GetHeapUseMemory(), message))
    line = message;
  line += '\n';
  WriteStdout(line);
}

void LogManager::Trace(std::string_view log, const LogArgs& args) { DoLog(log, args, LLogType::Trace); }
void LogManager::Info(std::string_view log, const LogArgs& args) { DoLog(log, args, LLogType::Info); }
void LogManager::Warning(std::string_view err, const LogArgs& args) { DoLog(err, args, LLogType::Warning); }
void LogManager::LogWarning(std::string_view err, const LogArgs& args) { DoLog(err, args, LLogType::Warning); }

// The default for where is evaluated at the caller, so it has to be handed on explicitly; left out
// of this call, the entry would show a position in this method.
void LogManager::Error(std::string_view err, const LogArgs& args, std::source_location where) {
  LogErrorWithStack(Formatted(err, args), 2, where);
}

void LogManager::LogError(std::string_view err, const LogArgs& args, std::source_location where) {
  LogErrorWithStack(Formatted(err, args), 2, where);
}

void LogManager::Logs(const LogArgs& logs) {
  std::string text;
  for (const auto& item : logs) {
    // Each item is formatted alone as argument 0, so 1 and 2 give "1, 2, " with the separator
    // after the last one too.
    text += FormatLogArgs("{0}", std::span(&item, 1));
    text += ", ";
  }
  DoLog(text, {}, LLogType::Info);
}

void LogManager::LogException(const std::exception& e, std::source_location where) {
  std::string text = "Exception: " + std::string(e.what());
  try {
    // Throws only if e carries a nested exception, and only that one level is read: "load failed"
    // around "timeout" gives "Exception: load failed InnerException: timeout , ".
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    text += " InnerException: " + std::string(inner.what());
  } catch (...) {
    text += " InnerException: unknown";
  }
  // No stack text is kept with a C++ exception.
  LogErrorWithStack(text + " , ", 2, where);
}

StackFrame LogManager::GetTopStack(int stack, std::source_location where) {
  (void)stack;
  return {where.file_name(), where.line(), where.function_name()};
}

void LogManager::LogErrorWithStack(std::string_view err, int stack, std::source_location where) {
  const StackFrame frame = GetTopStack(stack, where);
  std::string text;
  if (!engine::TryFormatTo(text, "{0}\n\n{1}:{2}\t{3}", err, frame.file, frame.line, frame.method))
    text = std::string(err);
  WriteStdout(text);
  DoLog(text, {}, LLogType::Error);
  const auto listeners = S().LogErrorEvent.Current();
  // Listeners get the bare message without the position, on the calling thread.
  for (const auto& [id, listener] : listeners->entries) listener(err);
}

void LogManager::Assets(bool result) { Debugger::Assert(result); }

void LogManager::LogConsole_MultiThread(std::string_view log, const LogArgs& args) {
  if (S().IsEngineEditor) {
    DoLog(log, args, LLogType::Info);
    return;
  }
  WriteStdout(Formatted(log, args) + "\n");
}

double LogManager::GetHeapUseMemory() {
  // Entries written from other threads therefore carry a mem figure of 0; on the first thread
  // 1572864 bytes give 1.5.
  if (std::this_thread::get_id() != S().mainthreadid) return 0.0;
  return static_cast<double>(engine::Heap::TotalBytes()) / 1024.0 / 1024.0;
}

int LogManager::AddLogCallback(LogCallback callback) {
  InstallEngineHook();
  return S().LogCallbackEvent.Add(std::move(callback));
}

void LogManager::RemoveLogCallback(int id) {
  InstallEngineHook();
  S().LogCallbackEvent.Remove(id);
}

int LogManager::AddLogErrorListener(ErrorListener listener) { return S().LogErrorEvent.Add(std::move(listener)); }
void LogManager::RemoveLogErrorListener(int id) { S().LogErrorEvent.Remove(id); }

bool LogManager::IsLogFile() {
  std::lock_guard guard(S().capture_lock);
  return !S().capture_ids.empty();
}

void LogManager::IsLogFile(bool on) {
  State& s = S();
  if (on) {
    // Registered before capture_lock is taken, so the locks are not nested. Each call adds one
    // more handler and id: after switching on twice, it takes two calls with false until
    // IsLogFile() answers false.
    const int id = AddLogCallback(&LogManager::LogFileCallbackHandler);
    std::lock_guard guard(s.capture_lock);
    s.capture_ids.push_back(id);
    return;
  }
  int id = 0;
  {
    std::lock_guard guard(s.capture_lock);
    if (s.capture_ids.empty()) return;
    id = s.capture_ids.back();
    s.capture_ids.pop_back();
  }
  RemoveLogCallback(id);
}

void LogManager::LogFileCallbackHandler(std::string_view condition, std::string_view stacktrace, LLogType type) {
  std::string record(condition);
  if (type == LLogType::Info || type == LLogType::Warning) record += stacktrace;
  record += "\n\n";
  if (!LogToFile(record)) LogToFile("LogFileError: " + std::string(condition) + ", the capture file cannot be written");
}

bool LogManager::LogToFile(std::string_view msg, const LogArgs& args) {
  const std::string text = Formatted(msg, args);
  if (S().IsEngineEditor) DoLog(text, {}, LLogType::Info);
  std::string line;
  if (!engine::TryFormatTo(line, "[FILE] {0:HH:mm:ss.ffff}{1}", engine::DateTime::Now(), text)) return false;
  line += '\n';
  std::string path;
  {
    std::lock_guard guard(S().capture_lock);
    path = InitLog2File(S());
  }
  // Without a capture folder the logger stays usable and capture lines are skipped.
  if (path.empty()) return true;
  std::lock_guard guard(S().file_lock);
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // fclose comes first in the condition so that the file is closed after a short write too. Its
  // own result counts because buffered data may fail to reach the file only at this point.
  return std::fclose(file) == 0 && written;
}

// Computed anew with the current time on each call, so it can differ from LogFilePath(), which
// gives the name fixed for the run.
std::string LogManager::GetLogPath() { return CapturePath(S().IsEngineEditor); }

bool LogManager::HasLogFile() {
  std::lock_guard guard(S().capture_lock);
  std::error_code ec;
  // InitLog2File makes only the folder; the file itself appears when LogToFile first opens it. The
  // error_code overload keeps a failed lookup from throwing.
  return !S().log_file_path.empty() && std::filesystem::exists(S().log_file_path, ec);
}

std::string LogManager::LogFilePath() {
  std::lock_guard guard(S().capture_lock);
  return InitLog2File(S());
}

bool LogManager::IsEngineEditor() { return S().IsEngineEditor; }

}  // namespace Nox
