// Static forwarders to the engine console, used by the resource facade. The
// "Editor" twins only call the plain forms. A context object is the engine
// object an entry points at; the headless console has nowhere to show it.
#pragma once

#include <string_view>

#include "core/log/log_arg.h"

namespace engine {
// Contexts are handled as pointers and not dereferenced here, so this declaration is enough.
class Object;
}

// Holds no state. The place of the context tells the overloads apart: last and optional after a
// plain message, first and explicit before a format.
class LogHelper {
 public:
  // The message is printed as it stands, braces included.
  static void Log(std::string_view message, const engine::Object* context = nullptr);
  // Runs the formatter even when args is empty, so literal text with braces belongs in Log
  // instead.
  static void LogFormat(std::string_view format, const LogArgs& args);
  // Null is accepted as context, since the pointer is not read.
  static void LogFormat(const engine::Object* context, std::string_view format, const LogArgs& args);
  static void LogWarning(std::string_view message, const engine::Object* context = nullptr);
  static void LogWarningFormat(std::string_view format, const LogArgs& args);
  static void LogWarningFormat(const engine::Object* context, std::string_view format, const LogArgs& args);
  static void LogError(std::string_view message, const engine::Object* context = nullptr);
  static void LogErrorFormat(std::string_view format, const LogArgs& args);
  static void LogErrorFormat(const engine::Object* context, std::string_view format, const LogArgs& args);

  // Nothing here switches the editor forms off outside an editor: they print wherever they are
  // called.
  static void LogEditor(std::string_view message, const engine::Object* context = nullptr) { Log(message, context); }
  static void LogFormatEditor(std::string_view format, const LogArgs& args) { LogFormat(format, args); }
  static void LogFormatEditor(const engine::Object* context, std::string_view format, const LogArgs& args) {
    LogFormat(context, format, args);
  }
  static void LogWarningEditor(std::string_view message, const engine::Object* context = nullptr) {
    LogWarning(message, context);
  }
  static void LogWarningFormatEditor(std::string_view format, const LogArgs& args) { LogWarningFormat(format, args); }
  static void LogWarningFormatEditor(const engine::Object* context, std::string_view format, const LogArgs& args) {
    LogWarningFormat(context, format, args);
  }
  static void LogErrorEditor(std::string_view message, const engine::Object* context = nullptr) {
    LogError(message, context);
  }
  static void LogErrorFormatEditor(std::string_view format, const LogArgs& args) { LogErrorFormat(format, args); }
  // The context goes through to the matching overload, so a change to how LogErrorFormat treats it
  // applies here too.
  static void LogErrorFormatEditor(const engine::Object* context, std::string_view format, const LogArgs& args) {
    LogErrorFormat(context, format, args);
  }
};
