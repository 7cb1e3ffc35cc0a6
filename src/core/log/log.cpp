/*
 * Carries a log call from the static functions to the sinks. The level functions all end in
 * WriteLine, which makes one LogInfo and offers it to the sinks in the current list; filtering by
 * level is left to the sink. The list is never changed in place: adding, removing or clearing
 * swaps in a new one under a short lock, so a writer goes on with the list it took. The remaining
 * functions set up file sinks inside the log folder and turn level names into values.
 */
#include "core/log/log.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <typeinfo>

#include "core/io/directory_utils.h"
#include "core/log/console_appender.h"
#include "core/log/file_appender.h"
#include "core/log/log_failure.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"

namespace {

using AppenderList = std::vector<std::shared_ptr<ILogAppender>>;

struct AppenderState {
  std::mutex lock;  // guards replacing `list`, never held while logging
  std::shared_ptr<const AppenderList> list = std::make_shared<AppenderList>();
};

AppenderState& appenders() {
  static AppenderState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower needs a value that fits unsigned char; a plain char may be negative for bytes
  // above 127.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The placeholder carries the exception's index in the argument list: with one parameter, "open
// {0}" becomes "open {0}", a line break and "[Exception]:{1}", where argument 1 is the exception.
std::string WithException(std::string_view message, std::string_view placeholder) {
  return std::string(message) + "\r\n[Exception]:" + std::string(placeholder);
}

}  // namespace

void Log::Debug(std::string_view message) { WriteLine(LogMessageType::MSG_DEBUG, message); }
void Log::Debug(std::string_view format, LogArgs param) { WriteLine(LogMessageType::MSG_DEBUG, format, std::move(param)); }
void Log::Info(std::string_view message) { WriteLine(LogMessageType::MSG_INFO, message); }
void Log::Info(std::string_view format, LogArgs param) { WriteLine(LogMessageType::MSG_INFO, format, std::move(param)); }
void Log::Notice(std::string_view message) { WriteLine(LogMessageType::MSG_NOTICE, message); }
void Log::Notice(std::string_view format, LogArgs param) {
  WriteLine(LogMessageType::MSG_NOTICE, format, std::move(param));
}
void Log::Warn(std::string_view message) { WriteLine(LogMessageType::MSG_WARNING, message); }
void Log::Warn(std::string_view format, LogArgs param) { WriteLine(LogMessageType::MSG_WARNING, format, std::move(param)); }

void Log::Error(std::string_view message) { WriteLine(LogMessageType::MSG_ERROR, message); }
void Log::Error(std::string_view format, LogArgs param) { WriteLine(LogMessageType::MSG_ERROR, format, std::move(param)); }
void Log::Error(std::string_view format, std::string_view param) { Error(format, LogArgs{param}); }
void Log::Error(std::string_view format, int32_t param) { Error(format, LogArgs{param}); }
void Log::Error(std::string_view message, std::string_view param1, std::string_view param2) {
  Error(message, LogArgs{param1, param2});
}
void Log::Error(std::string_view message, std::string_view param1, std::string_view param2, std::string_view param3) {
  Error(message, LogArgs{param1, param2, param3});
}
void Log::Error(std::string_view message, const std::exception& ex) {
  // Pre-formatted, so braces in the message or the error text are written as they stand.
  if (Appenders()->empty()) return;
  WriteLine(LogMessageType::MSG_ERROR, std::string(message) + "\r\n[Exception]:" + LogArg::ErrorText(ex));
}
void Log::Error(std::string_view message, std::string_view param1, const std::exception& ex) {
  Error(WithException(message, "{1}"), LogArgs{param1, ex});
}
void Log::Error(std::string_view message, std::string_view param1, std::string_view param2, const std::exception& ex) {
  Error(WithException(message, "{2}"), LogArgs{param1, param2, ex});
}
void Log::Error(std::string_view message, std::string_view param1, std::string_view param2, std::string_view param3,
                const std::exception& ex) {
  Error(WithException(message, "{3}"), LogArgs{param1, param2, param3, ex});
}

void Log::WriteLine(LogMessageType messageFlag, std::string_view strFormat, LogArgs args) {
  // The list taken here stays alive until the loop ends, so a sink removed meanwhile may still get
  // this record.
  const auto sinks = Appenders();
  if (sinks->empty()) return;
  const LogInfo info(messageFlag, std::string(strFormat), std::move(args));
  for (const auto& sink : *sinks) {
    // Each sink has its own try, so one that fails does not keep the record from those after it.
    try {
      sink->Write(info);
    } catch (const std::exception& e) {
      ReportLogFailure(LogArg::ErrorText(e));
    } catch (...) {
      const ILogAppender& failed = *sink;  // typeid of a plain reference: no call evaluated inside it
      ReportLogFailure(std::string("unknown failure in ") + typeid(failed).name());
    }
  }
}

std::shared_ptr<const std::vector<std::shared_ptr<ILogAppender>>> Log::Appenders() {
  AppenderState& s = appenders();
  std::lock_guard guard(s.lock);
  return s.list;
}

bool Log::AddAppender(std::shared_ptr<ILogAppender> appender) {
  if (!appender) {
    engine::Console::Error("Log.AddAppender: the argument 'appender' is null");
    return false;
  }
  AppenderState& s = appenders();
  std::lock_guard guard(s.lock);
  const ILogAppender& added = *appender;
  for (const auto& a : *s.list) {
    const ILogAppender& present = *a;
    // One sink per concrete type: a second FileAppender is refused even when its path differs.
    if (typeid(present) == typeid(added)) return false;
  }
  auto next = std::make_shared<AppenderList>(*s.list);
  next->push_back(std::move(appender));
  s.list = std::move(next);
  return true;
}

// Matches by pointer, and returns true also when the sink was not in the list.
bool Log::RemoveAppender(const std::shared_ptr<ILogAppender>& appender) {
  if (!appender) {
    engine::Console::Error("Log.RemoveAppender: the argument 'appender' is null");
    return false;
  }
  AppenderState& s = appenders();
  std::lock_guard guard(s.lock);
  auto next = std::make_shared<AppenderList>(*s.list);
  std::erase(*next, appender);
  s.list = std::move(next);
  return true;
}

// File sinks live on in FileAppender's map, so GetAppender can hand the same ones out again.
void Log::ClearAppenders() {
  AppenderState& s = appenders();
  std::lock_guard guard(s.lock);
  s.list = std::make_shared<AppenderList>();
}

void Log::AddConsoleAppender() { AddAppender(std::make_shared<ConsoleAppender>()); }

void Log::ConfigLogFile(const std::string& logFile, LogMessageType msgType) {
  auto appender = FileAppender::GetAppender(logFile);
  if (!appender) return;
  // Takes effect even if the sink is already listed, so a repeated call for the same file changes
  // its level.
  appender->Level(msgType);
  AddAppender(std::move(appender));
}

void Log::LogToFile(LogMessageType msgType, std::string_view fileName) {
  const std::string path = LogFilePath(fileName);
  if (!path.empty()) ConfigLogFile(path, msgType);
}

// Writes straight to the file's sink, without adding it to the list. Setting the level to msgType
// first lets the record pass the sink's own test, for types up to MSG_FATALERROR other than
// MSG_NONE, which switches the sink off. The level stays on the shared sink afterwards.
void Log::LogToFile(std::string_view msg, std::string_view fileName, LogMessageType msgType) {
  const std::string path = LogFilePath(fileName);
  if (path.empty()) return;
  auto appender = FileAppender::GetAppender(path);
  if (!appender) return;
  appender->Level(msgType);
  appender->Write(LogInfo(msgType, std::string(msg)));
}

// A non-empty result ends in a slash, which LogFilePath relies on when it appends the name.
std::string Log::LogFolderRootPath() {
  if (engine::AppPlatform::isEditor()) return Nox::DirectoryUtils::GetCurProjectPath() + "logs/";
  const std::string& data = engine::AppPaths::persistentFolder();
  return data.empty() ? std::string() : data + "/logs/";
}

// An empty result means no usable path; both LogToFile overloads then do nothing.
std::string Log::LogFilePath(std::string_view fileName) {
  const std::string root = LogFolderRootPath();
  if (root.empty()) {
    engine::Console::Warning("Log file '" + std::string(fileName) + "' not opened: the app's data folder is not set");
    return {};
  }
  // The name comes from the scripts: it must stay inside the log folder.
  const auto relative = engine::SafeRelativePath(fileName);
  if (!relative || relative->empty()) {
    engine::Console::Error("Log file '" + std::string(fileName) + "' refused: it leaves the log folder");
    return {};
  }
  return root + *relative;
}

// Searches the names in enum order for the text, ignoring case, so a text found in several names
// gives the lowest value. An empty text is found in the first name and gives value 0; no match
// gives MSG_NONE.
LogMessageType Log::ParseLogMessageType(std::string_view str) {
  const std::string wanted = Lower(str);
  for (int i = 0; i < kLogMessageTypeCount; ++i) {
    const auto type = static_cast<LogMessageType>(i);
    if (Lower(LogMessageTypeName(type)).find(wanted) != std::string::npos) return type;
  }
  return LogMessageType::MSG_NONE;
}

void Log::SetLogLevel(std::string_view logLevel) {
  const LogMessageType level = ParseLogMessageType(logLevel);
  // The call is virtual: for an unknown name MSG_NONE arrives here, which a FileAppender turns
  // into off, while a sink that keeps LeveledAppender's setter stores it as it stands.
  for (const auto& a : *Appenders()) a->Level(level);
}
