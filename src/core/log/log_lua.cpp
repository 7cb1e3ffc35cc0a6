// The scripts' view of both loggers: `Log` with its sinks and records (the
// scripts choose the sinks: nothing native registers one), `Nox.LogManager`,
// `Nox.Debugger` and `LogHelper`. Sinks cross as script objects that share
// the native sink, so a sink stays registered however long the script keeps
// its object. Argument arrays cross as Lua arrays of plain values.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/launch/startup_bindings.h"
#include "core/log/console_appender.h"
#include "core/log/debug_appender.h"
#include "core/log/debugger.h"
#include "core/log/engine_log_appender.h"
#include "core/log/file_appender.h"
#include "core/log/log.h"
#include "core/log/log_helper.h"
#include "core/log/log_info.h"
#include "core/log/log_manager.h"
#include "core/log/log_message_type.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"
#include "platform/lua/multicast.h"

namespace {

using engine::lua::Bind;
using engine::lua::LuaFunction;
using engine::lua::LuaValue;
using engine::lua::detail::Owned;
using Nox::LogManager;
using Values = std::vector<LuaValue>;

// Copies one script value into an argument that owns its data, because a record may be formatted
// later on another thread. Scalars and strings keep their value; the other types shrink to a fixed
// word, so no Lua object is carried into a queue.
LogArg ArgOf(const LuaValue& v) {
  switch (v.type()) {
    case LuaValue::Type::Boolean: return LogArg(v.AsBool());
    case LuaValue::Type::Integer: return LogArg(v.AsInteger());
    case LuaValue::Type::Number: return LogArg(v.AsNumber());
    case LuaValue::Type::String: return LogArg(v.AsString());
    // Nil still takes up a position: for {1, nil-valued, 3} style input, dropping it would shift
    // the later placeholders.
    case LuaValue::Type::Nil: return LogArg(std::string());
    case LuaValue::Type::Table: return LogArg(std::string("table"));
    case LuaValue::Type::Function: return LogArg(std::string("function"));
    case LuaValue::Type::Other: break;
  }
  return LogArg(std::string("userdata"));
}

// The default of a trailing argument array the script leaves out.
auto NoArgs() { return engine::lua::Defaults(Values{}); }

// Keeps the order and the count, so the first value fills {0}, the second {1}. For example the
// values true, 7 and a table become the boolean true, the integer 7 and the text "table".
LogArgs ArgsOf(const Values& values) {
  LogArgs args;
  args.reserve(values.size());
  for (const LuaValue& v : values) args.push_back(ArgOf(v));
  return args;
}

// A sink as the scripts hold it.
class ScriptAppender : public engine::Object {
 public:
  explicit ScriptAppender(std::shared_ptr<ILogAppender> sink) : sink_(std::move(sink)) {}
  // The reference points into this object; a caller that needs the sink for longer must copy the
  // shared_ptr.
  const std::shared_ptr<ILogAppender>& sink() const { return sink_; }

 private:
  // Set once in the constructor, so adding and removing through the same script object hand Log
  // the same sink.
  std::shared_ptr<ILogAppender> sink_;
};

// Gives the binder a distinct class for each sink type, with a constructor that takes nothing. S
// must be default-constructible and derive from ILogAppender; each script construction makes a new
// native sink.
template <class S>
class MadeAppender final : public ScriptAppender {
 public:
  MadeAppender() : ScriptAppender(std::make_shared<S>()) {}
};

// Keeps a typed pointer beside the base's one, because ILogAppender offers no file name. Both
// share ownership of the same sink.
class FileSink final : public ScriptAppender {
 public:
  // The base is initialised first and takes a copy; only then does the move into file_ empty the
  // parameter. Moving in the base call instead would leave file_ null.
  explicit FileSink(std::shared_ptr<FileAppender> sink) : ScriptAppender(sink), file_(std::move(sink)) {}
  const std::string& fileName() const { return file_->FileName(); }

 private:
  std::shared_ptr<FileAppender> file_;
};

// A record the scripts made; the values it was given read back as they came.
class ScriptLogInfo final : public engine::Object {
 public:
  // An absent array and an empty one give the same record: no arguments, so the format is shown
  // with its braces untouched.
  ScriptLogInfo(LogMessageType level, std::string format, std::optional<Values> parameter = std::nullopt)
      : info(level, std::move(format), parameter ? ArgsOf(*parameter) : LogArgs{}),
        values(parameter.value_or(Values{})) {}
  // The form the sinks read, with the values already converted by ArgOf.
  LogInfo info;
  // The script's own values, for reading back: a table given as a parameter returns as that table
  // here, while info holds only the word "table".
  Values values;
};

// Turns a missing appender into an exception that names the argument, before the pointer is used.
// The returned reference lives as long as the wrapper.
const std::shared_ptr<ILogAppender>& SinkOf(ScriptAppender* appender) {
  if (!appender) throw std::invalid_argument("Value cannot be null. (Parameter 'appender')");
  return appender->sink();
}

// Registers the level enum, the record and the sink classes. ILogAppender is bound before the
// classes that name its type as their base.
void BindLogSinks() {
  engine::lua::BindEnum<LogMessageType>("LogMessageType")
      .Value("MSG_NONE", LogMessageType::MSG_NONE)
      .Value("MSG_STATUS", LogMessageType::MSG_STATUS)
      .Value("MSG_SQL", LogMessageType::MSG_SQL)
      .Value("MSG_DEBUG", LogMessageType::MSG_DEBUG)
      .Value("MSG_INFO", LogMessageType::MSG_INFO)
      .Value("MSG_NOTICE", LogMessageType::MSG_NOTICE)
      .Value("MSG_WARNING", LogMessageType::MSG_WARNING)
      .Value("MSG_ERROR", LogMessageType::MSG_ERROR)
      .Value("MSG_FATALERROR", LogMessageType::MSG_FATALERROR)
      .Value("MSG_HACK", LogMessageType::MSG_HACK)
      .Value("MSG_LOAD", LogMessageType::MSG_LOAD)
      .Value("MSG_INPUT", LogMessageType::MSG_INPUT)
      .Value("MSG_DOS_PROMPT", LogMessageType::MSG_DOS_PROMPT);

  // Parameter reads from values and the other members from info, so the two must be filled from
  // the same input, as the constructor does. ToString throws when the parameters do not fit the
  // format, and otherwise keeps the built line in this record.
  Bind<ScriptLogInfo>("LogInfo")
      .Base<engine::Object>()
      .Constructor<LogMessageType, std::string>()
      .Constructor<LogMessageType, std::string, std::optional<Values>>()
      .Property("MessageFlag", [](ScriptLogInfo& r) { return r.info.MessageFlag(); })
      .Property("Format", [](ScriptLogInfo& r) { return r.info.Format(); })
      .Property("Parameter", [](ScriptLogInfo& r) { return r.values; })
      .Method("IsHaveParam", [](ScriptLogInfo& r) { return r.info.IsHaveParam(); })
      .Method("ToString", [](ScriptLogInfo& r) { return r.info.ToString(); });

  Bind<ScriptAppender>("ILogAppender")
      .Base<engine::Object>()
      .Method("Write",
              [](ScriptAppender& a, ScriptLogInfo* info) {
                if (!info) throw std::invalid_argument("Value cannot be null. (Parameter 'info')");
                // Goes straight to this one sink, registered with Log or not. The sink receives a
                // copy that keeps the creation time, so a record written twice carries the same
                // stamp both times.
                a.sink()->Write(info->info);
              })
      .Property(
          "Level", [](ScriptAppender& a) { return a.sink()->Level(); },
          [](ScriptAppender& a, LogMessageType level) { a.sink()->Level(level); });
  // Constructing one of these from a script registers nothing: Log sends it records only after
  // AddAppender, though Write on the object works at once.
  Bind<MadeAppender<ConsoleAppender>>("ConsoleAppender").Base<ScriptAppender>().Constructor<>();
  Bind<MadeAppender<EngineLogAppender>>("EngineLogAppender").Base<ScriptAppender>().Constructor<>();
  Bind<MadeAppender<DebugAppender>>("DebugAppender").Base<ScriptAppender>().Constructor<>();
  // No constructor is bound, so scripts obtain a file sink only through GetAppender.
  Bind<FileSink>("FileAppender")
      .Base<ScriptAppender>()
      .Property("fileName", &FileSink::fileName)
      .Static("GetAppender", [](const std::string& fileName) -> std::optional<Owned<FileSink>> {
        std::shared_ptr<FileAppender> sink = FileAppender::GetAppender(fileName);
        // Returning no object here keeps a null sink out of FileSink, whose fileName and inherited
        // methods dereference their pointers unchecked.
        if (!sink) return std::nullopt;
        return Owned<FileSink>{new FileSink(std::move(sink))};
      });
}

void BindLog() {
  auto log = Bind<Log>("Log");
  // Registers the plain and the formatted form of one level under the same script name. log is
  // captured by reference because the helper is used only inside this function; the bound lambdas
  // outlive it, so they copy the function pointers.
  const auto level = [&log](const char* name, void (*plain)(std::string_view), void (*formatted)(std::string_view, LogArgs)) {
    log.Static(name, [plain](const std::string& message) { plain(message); })
        .Static(name, [formatted](const std::string& format, const Values& param) { formatted(format, ArgsOf(param)); });
  };
  // The same name is given twice on purpose: each parameter's function type picks its overload,
  // first the message alone, then the format with LogArgs.
  level("Debug", &Log::Debug, &Log::Debug);
  level("Info", &Log::Info, &Log::Info);
  level("Notice", &Log::Notice, &Log::Notice);
  level("Warn", &Log::Warn, &Log::Warn);
  // Error has more forms than the other levels, so its overloads are spelled out instead of going
  // through the helper. The exception overloads are not bound.
  log.Static("Error", [](const std::string& message) { Log::Error(message); })
      .Static("Error", [](const std::string& format, const Values& param) { Log::Error(format, ArgsOf(param)); })
      .Static("Error", [](const std::string& format, int32_t param) { Log::Error(format, param); })
      .Static("Error", [](const std::string& format, const std::string& param) {
        Log::Error(std::string_view(format), std::string_view(param));
      })
      .Static("Error", [](const std::string& message, const std::string& p1, const std::string& p2) {
        Log::Error(message, p1, p2);
      })
      .Static("Error",
              [](const std::string& message, const std::string& p1, const std::string& p2, const std::string& p3) {
                Log::Error(message, p1, p2, p3);
              })
      .Static("WriteLine",
              [](LogMessageType flag, const std::string& format, std::optional<Values> args) {
                // A left-out array becomes an empty argument list, the same as the native default.
                Log::WriteLine(flag, format, args ? ArgsOf(*args) : LogArgs{});
              })
      .Static("AddAppender", [](ScriptAppender* appender) { Log::AddAppender(SinkOf(appender)); })
      .Static("RemoveAppender", [](ScriptAppender* appender) { Log::RemoveAppender(SinkOf(appender)); })
      .Static("AddConsoleAppender", &Log::AddConsoleAppender)
      .Static("ConfigLogFile", &Log::ConfigLogFile)
      .Static("LogToFile", [](LogMessageType type, const std::string& fileName) { Log::LogToFile(type, fileName); })
      .Static("LogToFile", [](const std::string& msg, const std::string& fileName, LogMessageType type) {
        // The level comes last in this form and first in the two-argument one. The difference
        // matters: this form writes a single record without registering the sink, the other
        // registers it.
        Log::LogToFile(msg, fileName, type);
      })
      .Static("ParseLogMessageType", [](const std::string& text) { return Log::ParseLogMessageType(text); })
      .Static("SetLogLevel", [](const std::string& text) { Log::SetLogLevel(text); });
}

// LogErrorEvent as the scripts see it. Errors written off the main thread
// reach only native listeners: script functions run on the main thread.
engine::Multicast<std::string>& LogErrorEvent() {
  // Declared before the listener that uses it. Both are function statics, so the event outlives
  // each call and later calls return this same object.
  static engine::Multicast<std::string> event;
  // The static initialiser runs once, so repeated calls to LogErrorEvent do not subscribe again
  // and scripts do not see one error several times. The returned id is kept but not used to
  // unsubscribe.
  static const int forwarded = LogManager::AddLogErrorListener([](std::string_view error) {
    // An error from another thread is dropped for scripts, not queued for later.
    if (engine::MainThreadDispatcher::IsMainThread()) event.Invoke(std::string(error));
  });
  (void)forwarded;
  return event;
}

// A script callback is subscribed under its identity; removing it drops its
// latest subscription, as a delegate would.
std::vector<std::pair<std::string, int>>& LogCallbacks() {
  // Pairs of function key and listener id, oldest first. The order matters to RemoveLogCallback,
  // which searches from the back. There is no lock, so it may be touched only from the main
  // thread, where script functions run.
  static std::vector<std::pair<std::string, int>> callbacks;
  return callbacks;
}

// Binds the second logger. Its message functions take a format and a trailing array that NoArgs
// makes optional, and the array passes through ArgsOf like that of Log.
void BindLogManager() {
  using LLogType = Nox::LogEnum::LLogType;
  engine::lua::BindEnum<LLogType>("Nox.LogEnum.LLogType")
      .Value("All", LLogType::All)
      .Value("Trace", LLogType::Trace)
      .Value("Info", LLogType::Info)
      .Value("Warning", LLogType::Warning)
      .Value("Error", LLogType::Error);
  // Installs the native error listener; the StaticEvent binding further down then gets the same
  // event object.
  LogErrorEvent();
  Bind<LogManager>("Nox.LogManager")
      .Static("Trace", [](const std::string& log, const Values& a) { LogManager::Trace(log, ArgsOf(a)); }, NoArgs())
      .Static("Info", [](const std::string& log, const Values& a) { LogManager::Info(log, ArgsOf(a)); }, NoArgs())
      .Static("Warning", [](const std::string& err, const Values& a) { LogManager::Warning(err, ArgsOf(a)); }, NoArgs())
      .Static("LogWarning",
              [](const std::string& err, const Values& a) { LogManager::LogWarning(err, ArgsOf(a)); }, NoArgs())
      .Static("Error", [](const std::string& err, const Values& a) { LogManager::Error(err, ArgsOf(a)); }, NoArgs())
      .Static("LogError",
              [](const std::string& err, const Values& a) { LogManager::LogError(err, ArgsOf(a)); }, NoArgs())
      .Static("Logs", [](const Values& logs) { LogManager::Logs(ArgsOf(logs)); })
      .Static("LogException", [](const std::string& message) { LogManager::LogException(std::runtime_error(message)); })
      .Static("LogErrorWithStack", [](const std::string& err, int stack) { LogManager::LogErrorWithStack(err, stack); })
      .Static("GetTopStack",
              [](int stack) {
                const Nox::StackFrame frame = LogManager::GetTopStack(stack);
                // The frame crosses as a table with the keys file, line and method. The line
                // number is widened to 64 bits to match the integer a LuaValue holds.
                return std::map<std::string, LuaValue>{
                    {"file", frame.file}, {"line", static_cast<int64_t>(frame.line)}, {"method", frame.method}};
              })
      .Static("Assets", &LogManager::Assets)
      .Static("LogConsole_MultiThread",
              [](const std::string& log, const Values& a) { LogManager::LogConsole_MultiThread(log, ArgsOf(a)); }, NoArgs())
      .Static("GetHeapUseMemory", &LogManager::GetHeapUseMemory)
      .Static("AddLogCallback",
              [](LuaFunction fn) {
                // The key stands for the function's identity, so that a later RemoveLogCallback,
                // which receives its own LuaFunction object, can find this subscription.
                const std::string key = LuaFunctionKey(fn);
                // Checked before subscribing, so a bad argument leaves no listener behind and no
                // empty key enters the list.
                if (key.empty()) throw std::invalid_argument("AddLogCallback: a function is expected");
                // The closure holds its own copy of fn, because the parameter ends with this call
                // while the listener stays.
                const int id = LogManager::AddLogCallback(
                    [fn](std::string_view condition, std::string_view stacktrace, LLogType type) {
                      // Lines written while a script listener runs reach no script
                      // listener: one that logs would otherwise never end.
                      static bool inside = false;
                      // The flag is shared by all script listeners, since their closures come from
                      // this one lambda. With listeners A and B, a line that A writes while it
                      // runs reaches neither of them, yet B still gets the line that triggered A.
                      if (inside || !engine::MainThreadDispatcher::IsMainThread()) return;
                      inside = true;
                      // The views are copied into strings, so the script does not depend on the
                      // caller's buffers.
                      fn.Call(std::string(condition), std::string(stacktrace), type);
                      inside = false;
                    });
                // Adding the same function twice makes two entries with different ids, and it then
                // takes two removals to silence it.
                LogCallbacks().emplace_back(key, id);
              })
      .Static("RemoveLogCallback",
              [](LuaFunction fn) {
                const std::string key = LuaFunctionKey(fn);
                auto& callbacks = LogCallbacks();
                // Walks from the newest entry to the oldest. With the entries f, g, f, removing f
                // takes the last one and leaves f, g; a function that was not added matches
                // nothing and the call does nothing.
                for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) {
                  if (it->first != key) continue;
                  // Must come before the erase, which invalidates the iterator that holds the id.
                  LogManager::RemoveLogCallback(it->second);
                  // A reverse iterator's base lies one element past the one it refers to, so the
                  // step forward is needed to hit the match. In a list of three with the match at
                  // index 2, it.base() is the end and std::next(it).base() is index 2.
                  callbacks.erase(std::next(it).base());
                  // Ends the loop at once: one call removes one subscription, and the iterators
                  // are no longer valid after the erase.
                  return;
                }
              })
      .StaticProperty("IsLogFile", [] { return LogManager::IsLogFile(); }, [](bool on) { LogManager::IsLogFile(on); })
      .Static("LogFileCallbackHandler",
              [](const std::string& condition, const std::string& stacktrace, LLogType type) {
                LogManager::LogFileCallbackHandler(condition, stacktrace, type);
              })
      .Static("LogToFile",
              [](const std::string& msg, const Values& a) { return LogManager::LogToFile(msg, ArgsOf(a)); }, NoArgs())
      .Static("GetLogPath", &LogManager::GetLogPath)
      .Static("HasLogFile", &LogManager::HasLogFile)
      .StaticProperty("LogLevel", [] { return LogManager::LogLevel.load(); },
                      [](LLogType level) { LogManager::LogLevel.store(level); })
      .StaticProperty("TotalFrame", [] { return LogManager::TotalFrame.load(); },
                      [](int64_t frame) { LogManager::TotalFrame.store(frame); })
      .StaticEvent("LogErrorEvent", &LogErrorEvent());
}

void BindDebugger() {
  // A boolean first argument is the condition; anything else is the object
  // checked for null (nil is null).
  Bind<Nox::Debugger>("Nox.Debugger")
      .Static("Check",
              [](const LuaValue& value, const std::string& format, const Values& a) {
                // The type is tested and not the truth value, so false counts as a failed
                // condition while 0 and an empty string count as objects that are present.
                if (value.type() == LuaValue::Type::Boolean) return Nox::Debugger::Check(value.AsBool(), format, ArgsOf(a));
                // Only null or not null has a meaning here. The address is that of the local
                // script value, so it must not be kept after the call.
                return Nox::Debugger::Check(value.IsNil() ? nullptr : &value, format, ArgsOf(a));
              },
              engine::lua::Defaults(std::string(), Values{}))
      .Static("Assert",
              [](const LuaValue& value, const std::string& msg, const Values& a) {
                // Chooses the native overload by the script type. Only the boolean form passes the
                // message and its arguments on; the others use the value alone.
                switch (value.type()) {
                  case LuaValue::Type::Boolean: return Nox::Debugger::Assert(value.AsBool(), msg, ArgsOf(a));
                  case LuaValue::Type::Integer: return Nox::Debugger::Assert(value.AsInteger());
                  // The cast names the pointer overload outright, which a bare nullptr would leave
                  // to overload resolution.
                  case LuaValue::Type::Nil: return Nox::Debugger::Assert(static_cast<const void*>(nullptr));
                  // Strings, tables and functions land here as non-null objects, and so does a
                  // Number such as 1.5, because only the Integer type goes to the numeric form.
                  default: return Nox::Debugger::Assert(static_cast<const void*>(&value));
                }
              },
              engine::lua::Defaults(std::string(), Values{}));
}

// The three aliases describe the native signatures. Passing an overloaded LogHelper name to a
// parameter of one of these types selects the matching overload, so a changed signature in
// LogHelper stops this from compiling.
void BindLogHelper() {
  using Plain = void (*)(std::string_view, const engine::Object*);
  using Formatted = void (*)(std::string_view, const LogArgs&);
  using Pointed = void (*)(const engine::Object*, std::string_view, const LogArgs&);
  auto helper = Bind<LogHelper>("LogHelper");
  const auto forward = [&helper](const std::string& name, Plain plain) {
    // The context may be left out by the script and is then null. The function pointer is copied
    // into the lambda, which outlives this function.
    helper.Static(name, [plain](const std::string& message, engine::Object* context) { plain(message, context); },
                  engine::lua::Defaults(static_cast<engine::Object*>(nullptr)));
  };
  // Binds two forms under one name: format and array, or context, format and array. Unlike the
  // LogManager functions, neither gives the array a default.
  const auto forward_format = [&helper](const std::string& name, Formatted formatted, Pointed pointed) {
    helper.Static(name, [formatted](const std::string& format, const Values& a) { formatted(format, ArgsOf(a)); })
        .Static(name, [pointed](engine::Object* context, const std::string& format, const Values& a) {
          pointed(context, format, ArgsOf(a));
        });
  };
  forward("Log", &LogHelper::Log);
  forward("LogEditor", &LogHelper::LogEditor);
  forward("LogWarning", &LogHelper::LogWarning);
  forward("LogWarningEditor", &LogHelper::LogWarningEditor);
  forward("LogError", &LogHelper::LogError);
  forward("LogErrorEditor", &LogHelper::LogErrorEditor);
  forward_format("LogFormat", &LogHelper::LogFormat, &LogHelper::LogFormat);
  // The editor names are bound to their own twins, so scripts follow whatever those inline
  // functions do.
  forward_format("LogFormatEditor", &LogHelper::LogFormatEditor, &LogHelper::LogFormatEditor);
  forward_format("LogWarningFormat", &LogHelper::LogWarningFormat, &LogHelper::LogWarningFormat);
  forward_format("LogWarningFormatEditor", &LogHelper::LogWarningFormatEditor, &LogHelper::LogWarningFormatEditor);
  forward_format("LogErrorFormat", &LogHelper::LogErrorFormat, &LogHelper::LogErrorFormat);
  forward_format("LogErrorFormatEditor", &LogHelper::LogErrorFormatEditor, &LogHelper::LogErrorFormatEditor);
}

}  // namespace

// Runs every group once. The sinks go first because the functions of Log take the LogMessageType
// and ILogAppender types registered there.
void BindLogClasses() {
  BindLogSinks();
  BindLog();
  BindLogManager();
  BindDebugger();
  BindLogHelper();
}
