/*
 * Creates a Lua state, prepares it in a protected call, then runs chunks, module loaders and
 * housekeeping on it. Work on the state starts by asking EnvState for the open one and backs out
 * when there is none. DoBytes and the two collector calls hold an EnvUse, so a Dispose from within
 * them takes effect after they return. A require reaches the loaders list through CustomSearcher.
 */
#include "platform/lua/lua_env.h"

#include <algorithm>
#include <stdexcept>

#include "platform/console/console.h"
#include "platform/lua/class_info.h"
#include "platform/lua/modules/json_module.h"
#include "platform/lua/modules/md5_module.h"
#include "platform/lua/object_metatable.h"

namespace engine::lua {
namespace {

// Bounds the work of one Tick: with 200 keys that all stay pinned, a full pass takes four ticks.
constexpr std::size_t kPinnedChecksPerTick = 64;

int RunLoaders(lua_State* L) {
  detail::EnvState* state = detail::EnvState::From(L);
  const char* asked = lua_tostring(L, 1);
  if (!asked) throw ArgError("module name expected");
  const std::string name = asked;
  // Copied: a loader may add or remove loaders while it runs.
  const auto loaders = state->loaders;
  // The first loader to answer wins. Each gets a fresh copy of the name, so a rename by one that
  // then declines does not reach the next.
  for (const auto& [id, loader] : loaders) {
    std::string chunk_name = name;
    std::optional<std::string> bytes = loader(chunk_name);
    if (!bytes) continue;
    if (luaL_loadbufferx(L, bytes->data(), bytes->size(), chunk_name.c_str(), "bt") != LUA_OK) {
      throw std::runtime_error("error loading module '" + name + "': " + lua_tostring(L, -1));
    }
    // require passes this second value to the chunk after the module name, so the chunk can see
    // the name its loader settled on.
    lua_pushlstring(L, chunk_name.data(), chunk_name.size());
    return 2;
  }
  lua_pushfstring(L, "\n\tno custom loader answered '%s'", name.c_str());
  return 1;
}

// Raises the error only after RunLoaders has returned, because lua_error may jump past C++
// destructors and would leave its strings and loader copies behind.
int CustomSearcher(lua_State* L) {
  const int results = detail::Guarded(L, "require", [&] { return RunLoaders(L); });
  return results >= 0 ? results : lua_error(L);
}

// Everything an environment starts with; run protected because the Lua
// library raises its out-of-memory errors.
int OpenEnvironment(lua_State* L) {
  // The app decides where modules come from, not the process environment.
  lua_pushboolean(L, 1);
  // Has to be set before luaL_openlibs, as the package library reads it while building its search
  // paths.
  lua_setfield(L, LUA_REGISTRYINDEX, "LUA_NOENV");
  luaL_openlibs(L);

  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, modules::OpenJson);
  lua_setfield(L, -2, "rapidjson");
  lua_pushcfunction(L, modules::OpenMd5);
  lua_setfield(L, -2, "md5");
  lua_pop(L, 1);

  // The custom loaders go right after the preload searcher.
  lua_getfield(L, -1, "searchers");
  const auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
  // Moves from the top down so no entry is overwritten before it is copied: with four searchers, 4
  // goes to 5, 3 to 4 and 2 to 3, which frees slot 2.
  for (lua_Integer i = count; i >= 2; --i) {
    lua_rawgeti(L, -1, i);
    lua_rawseti(L, -2, i + 1);
  }
  lua_pushcfunction(L, CustomSearcher);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);

  detail::InstallBindings(L);
  return 0;
}

// The text belongs to the value on the stack, so callers use it before they reset the top.
const char* ErrorText(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "(an error object that is not a string)";
}

void Report(std::string_view chunk, std::string_view message, std::string* error) {
  if (error) {
    *error = std::string(message);
    return;
  }
  Console::Error("Lua chunk '" + std::string(chunk) + "' failed: " + std::string(message));
}

}  // namespace

LuaEnv::LuaEnv() : state_(std::make_shared<detail::EnvState>()) {
  state_->owner = this;
  state_->thread = std::this_thread::get_id();
  lua_State* L = luaL_newstate();
  if (!L) {
    Console::Error("LuaEnv: cannot create a Lua state (out of memory)");
    return;
  }
  state_->Attach(L);
  lua_pushcfunction(L, OpenEnvironment);
  if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
    Console::Error(std::string("LuaEnv: cannot open the environment: ") + lua_tostring(L, -1));
    Dispose();
  }
}

LuaEnv::~LuaEnv() {
  // Cleared first: finalizers, or a call still in progress that delays the close, then get null
  // from From instead of a dying object.
  state_->owner = nullptr;
  Dispose();
}

std::optional<LuaEnv::Results> LuaEnv::DoString(std::string_view code, std::string_view chunkName,
                                                const LuaTable& env, std::string* error) {
  return DoBytes({reinterpret_cast<const uint8_t*>(code.data()), code.size()}, chunkName, env, error);
}

std::optional<LuaEnv::Results> LuaEnv::DoBytes(std::span<const uint8_t> bytes, std::string_view chunkName,
                                               const LuaTable& env, std::string* error) {
  lua_State* L = state_->Open();
  if (!L) {
    Report(chunkName, "the environment is disposed", error);
    return std::nullopt;
  }
  detail::EnvUse use(*state_);
  const int base = lua_gettop(L);
  lua_pushcfunction(L, detail::Traceback);
  const std::string name(chunkName);
  if (luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), name.c_str(), "bt") !=
      LUA_OK) {
    Report(chunkName, ErrorText(L), error);
    lua_settop(L, base);
    return std::nullopt;
  }
  if (!env.IsNull()) {
    env.Push(L);
    // A loaded chunk's first upvalue is its _ENV. A chunk without upvalues takes nothing, and the
    // table is then popped by hand.
    if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
  }
  if (lua_pcall(L, 0, LUA_MULTRET, base + 1) != LUA_OK) {
    Report(chunkName, ErrorText(L), error);
    lua_settop(L, base);
    return std::nullopt;
  }
  Results results;
  const int top = lua_gettop(L);
  // The handler sits at base + 1 with the results above it: with base 0 and two results, top is 3
  // and slots 2 and 3 are read.
  results.reserve(static_cast<size_t>(top - base - 1));
  for (int i = base + 2; i <= top; ++i) results.push_back(LuaValue::From(L, i));
  lua_settop(L, base);
  return results;
}

LuaTable LuaEnv::Global() const {
  lua_State* L = state_->Open();
  if (!L) return {};
  lua_pushglobaltable(L);
  LuaTable globals(L, -1);
  lua_pop(L, 1);
  return globals;
}

LuaTable LuaEnv::NewTable() {
  lua_State* L = state_->Open();
  if (!L) return {};
  lua_newtable(L);
  LuaTable table(L, -1);
  lua_pop(L, 1);
  return table;
}

int LuaEnv::AddLoader(Loader loader) {
  const int id = state_->next_loader_id++;
  state_->loaders.emplace_back(id, std::move(loader));
  return id;
}

bool LuaEnv::RemoveLoader(int id) {
  auto& loaders = state_->loaders;
  const auto it = std::find_if(loaders.begin(), loaders.end(), [id](const auto& e) { return e.first == id; });
  if (it == loaders.end()) return false;
  loaders.erase(it);
  return true;
}

bool LuaEnv::RemoveLoader(LoaderFunction function) {
  // Matches loaders stored as a plain function pointer; a lambda that wraps the same function has
  // another target type and stays.
  return std::erase_if(state_->loaders, [function](const auto& e) {
           const auto* target = e.second.template target<LoaderFunction>();
           return target && *target == function;
         }) > 0;
}

void LuaEnv::GcStep() {
  lua_State* L = state_->Open();
  if (!L) return;
  detail::EnvUse use(*state_);
  lua_gc(L, LUA_GCSTEP, 0);
}

void LuaEnv::FullGc() {
  lua_State* L = state_->Open();
  if (!L) return;
  detail::EnvUse use(*state_);
  lua_gc(L, LUA_GCCOLLECT, 0);
}

int LuaEnv::MemoryKB() const {
  lua_State* L = state_->Open();
  return L ? lua_gc(L, LUA_GCCOUNT, 0) : 0;
}

void LuaEnv::Tick() {
  lua_State* L = state_->Open();
  if (!L) return;
  state_->DrainReleased();
  auto& keys = state_->pinned_keys;
  if (keys.empty()) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, state_->pinned);
  for (std::size_t checked = 0; checked < kPinnedChecksPerTick && !keys.empty(); ++checked) {
    std::size_t& i = state_->pinned_cursor;
    if (i >= keys.size()) i = 0;
    const lua_Integer key = keys[i];
    // The key packs the two halves of an ObjectRef: 0x0000000700000003 gives 7 and 3.
    const ObjectRef ref{static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32), static_cast<uint32_t>(key)};
    bool keep = false;
    if (ref.IsAlive()) {
      keep = lua_rawgeti(L, -1, key) != LUA_TNIL;  // nil: detached by the script
      lua_pop(L, 1);
    }
    if (keep) {
      ++i;
      continue;
    }
    // Clearing the slot drops the strong reference to the userdata. The last key then fills the
    // gap and the cursor stays, so that key is checked next: {a, b, c} with a dead becomes {c, b}.
    lua_pushnil(L);
    lua_rawseti(L, -2, key);
    keys[i] = keys.back();
    keys.pop_back();
  }
  lua_pop(L, 1);
}

void LuaEnv::Dispose() { state_->Close(); }

LuaEnv* LuaEnv::From(lua_State* L) { return detail::EnvState::From(L)->owner; }

}  // namespace engine::lua
