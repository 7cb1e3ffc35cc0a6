// The game Lua environment and what belongs to it: the script environment
// table (names fall through to the globals, assignments stay in it), the
// collector tick from the hub's update action, the debug command relay,
// chunks of text or enciphered bytes run in the script environment, and the
// Lua stack trace for crash reports. Static members only; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/codec/bytes.h"
#include "platform/lua/lua_env.h"

class LuaEnvUtil {
 public:
  using CmdHandler = std::function<void(const std::string&)>;

  // Least game time between two ticks of Update.
  static float GCInterval;

  // The game environment; null before Init and after Clear.
  static engine::lua::LuaEnv* LuaEnv();
  static const engine::lua::LuaTable& ScriptEnv();
  // The environment's global table, null without one.
  static engine::lua::LuaTable Global();

  // Creates the environment with its script environment table, the editor
  // flag and ResourceLoader::LoadLua as module loader; forgets every command
  // handler. An environment that is still open is cleared first.
  static void Init();
  // ENGINE_EDITOR = false in the environment's globals; nothing for null.
  static void InitMacro(engine::lua::LuaEnv* luaEnv);
  // Removes the module loader, closes the environment and releases the
  // script environment table and the command handlers tied to it.
  static void Clear();
  // Ticks the environment when more than GCInterval of game time has passed
  // since the last tick (the time stamp moves on without an environment too).
  static void Update();
  // Game time of the last tick of Update (or of the last call that found no environment).
  static float LastGCTime();

  // Handlers run by CallCmd in registration order; one given twice runs twice.
  static void RegisterCmd(CmdHandler func);
  // A script function as a handler; it goes with its environment.
  static void RegisterCmd(const engine::lua::LuaFunction& func);
  static void CallCmd(const std::string& cmd);

  // The current traceback of the game environment; "" (and a console error)
  // without one. The Lua stack is left as it was found.
  static std::string GetLuaStack();

  // Runs `code` as chunk `name` in the script environment. Nothing happens
  // for empty code or without an environment. A compile or run error is
  // logged with its traceback and answers false; when `error` is given it
  // goes there instead, so a script's call can fail with it.
  static bool DoString(const std::string& code, const std::string& name = "chunk", std::string* error = nullptr);
  // The same for bytes; with a purpose word they are opened as an enciphered
  // file first (header removed, deciphered under that word's key).
  static bool DoString(engine::ByteView code, const std::string& name = "chunk", const std::string& encryptName = "",
                       std::string* error = nullptr);
};
