/*
 * Owns the one game environment and everything that holds references into it. Init builds the
 * environment, the script table and the module loader; DoString runs chunks against that table;
 * Clear lets go of the references and hands the environment to the retired list. Update then
 * collects retired environments and ticks the current one. All of it shares the single state
 * behind S().
 */
#include "scripting/env/lua_env_util.h"

#include <variant>
#include <vector>

#include "core/crypto/encrypt_config.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/lua/retired_envs.h"
#include "resources/loader/resource_loader.h"
#include "scripting/env/lua_file_watcher.h"

namespace {

using Handler = std::variant<LuaEnvUtil::CmdHandler, engine::lua::LuaFunction>;

// Members are destroyed in reverse order, so the handlers and the script table release their Lua
// references before env goes.
struct EnvUtilState {
  std::unique_ptr<engine::lua::LuaEnv> env;
  engine::lua::LuaTable scriptEnv;
  float lastGCTime = 0.0f;
  std::vector<Handler> customFunc;
  engine::lua::RetiredEnvs retired;
};

EnvUtilState& S() {
  static EnvUtilState state;
  return state;
}

}  // namespace

float LuaEnvUtil::GCInterval = 0.5f;

engine::lua::LuaEnv* LuaEnvUtil::LuaEnv() { return S().env.get(); }
const engine::lua::LuaTable& LuaEnvUtil::ScriptEnv() { return S().scriptEnv; }

engine::lua::LuaTable LuaEnvUtil::Global() {
  return S().env && !S().env->IsDisposed() ? S().env->Global() : engine::lua::LuaTable{};
}

void LuaEnvUtil::Init() {
  EnvUtilState& s = S();
  if (s.env) Clear();
  s.env = std::make_unique<engine::lua::LuaEnv>();
  s.scriptEnv = s.env->NewTable();
  {
    engine::lua::LuaTable meta = s.env->NewTable();
    // With __index alone and no __newindex, a chunk's "x = 1" lands in the script table while a
    // read of an unset name reaches the globals.
    meta.Set("__index", s.env->Global());
    InitMacro(s.env.get());
    s.scriptEnv.SetMetatable(meta);
  }
  s.env->AddLoader(&ResourceLoader::LoadLua);
  // The scene switch runs the loading-screen module in whichever game environment is current.
  ResourceLoader::SetGameLuaEnvProvider(&LuaEnvUtil::LuaEnv);
  // Clear keeps native handlers, so they are dropped here.
  s.customFunc.clear();
}

void LuaEnvUtil::InitMacro(engine::lua::LuaEnv* luaEnv) {
  if (!luaEnv || luaEnv->IsDisposed()) return;
  luaEnv->SetGlobal("ENGINE_EDITOR", false);
}

void LuaEnvUtil::Clear() {
  EnvUtilState& s = S();
  s.retired.Collect();
  s.scriptEnv.Reset();
  if (!s.env) return;
  s.env->RemoveLoader(&ResourceLoader::LoadLua);
  // Retired and not destroyed on the spot, because scripts can call Clear themselves and would
  // still be running inside it. The move leaves env null at once. The steps below test IsAlive, so
  // they must follow this one.
  s.retired.Retire(std::move(s.env));
  // What the scripts of the closed environment registered can never run again.
  std::erase_if(s.customFunc, [](const Handler& h) {
    // get_if gives null for a native handler, which is therefore kept.
    const auto* fn = std::get_if<engine::lua::LuaFunction>(&h);
    return fn && !fn->IsAlive();
  });
  LuaFileWatcher::ReleaseClosed();
}

void LuaEnvUtil::Update() {
  EnvUtilState& s = S();
  const float t = engine::Time::time();
  // The comparison is strict: at an interval of 0.5 and a stamp of 10.0, time 10.5 still waits and
  // 10.6 ticks. Retired environments are collected at the same pace.
  if (!(t - s.lastGCTime > GCInterval)) return;
  s.retired.Collect();
  if (s.env) s.env->Tick();
  s.lastGCTime = t;
}

float LuaEnvUtil::LastGCTime() { return S().lastGCTime; }

void LuaEnvUtil::RegisterCmd(CmdHandler func) {
  // An empty std::function would throw when CallCmd invokes it.
  if (func) S().customFunc.emplace_back(std::move(func));
}

void LuaEnvUtil::RegisterCmd(const engine::lua::LuaFunction& func) {
  if (!func.IsNull()) S().customFunc.emplace_back(func);
}

void LuaEnvUtil::CallCmd(const std::string& cmd) {
  // A handler may register further handlers; those wait for the next command.
  const std::vector<Handler> handlers = S().customFunc;
  // Walking the copy also keeps the loop valid when a handler calls Init or Clear, which remove
  // entries from the list.
  for (const Handler& h : handlers) {
    if (const auto* fn = std::get_if<CmdHandler>(&h)) {
      (*fn)(cmd);
    } else {
      std::get<engine::lua::LuaFunction>(h).Call(cmd);
    }
  }
}

std::string LuaEnvUtil::GetLuaStack() {
  lua_State* L = S().env ? S().env->state() : nullptr;
  if (!L) {
    engine::Console::Error("[LuaEneUtil] NullPointerException:LuaEnv disposed,Attempt to access a null value");
    return {};
  }
  const int top = lua_gettop(L);
  std::string text;
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    // The call leaves one value on success and on error alike; only a string from a successful
    // call is used, and the settop below removes whatever is left.
    if (lua_pcall(L, 0, 1, 0) == LUA_OK && lua_type(L, -1) == LUA_TSTRING) text = lua_tostring(L, -1);
  }
  lua_settop(L, top);
  return text;
}

bool LuaEnvUtil::DoString(const std::string& code, const std::string& name, std::string* error) {
  return DoString(engine::AsBytes(code), name, "", error);
}

bool LuaEnvUtil::DoString(engine::ByteView code, const std::string& name, const std::string& encryptName,
                          std::string* error) {
  EnvUtilState& s = S();
  // Nothing to run counts as success, so callers cannot tell it from a chunk that ran.
  if (code.empty() || !s.env || s.env->IsDisposed()) return true;
  std::optional<engine::Bytes> plain;
  if (!encryptName.empty()) {
    plain = EncryptConfig::Decrypt(code, encryptName);
    if (!plain) {
      if (error) *error = "chunk '" + name + "' does not decipher under the purpose word '" + encryptName + "'";
      return false;
    }
    // code now points into plain, which is declared outside the block so that the bytes outlive
    // the DoBytes call.
    code = *plain;
  }
  // Only the presence of a result matters; values the chunk returns are dropped.
  return s.env->DoBytes(code, name, s.scriptEnv, error).has_value();
}
