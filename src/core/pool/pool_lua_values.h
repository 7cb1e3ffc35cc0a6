// How the pools' value records reach the scripts: as plain tables with the
// records' property names.
#pragma once

#include <any>

#include "core/pool/reference_pool_info.h"
#include "core/pool/task_info.h"
#include "platform/lua/lua_stack.h"

namespace engine::lua {

template <>
struct Stack<GameEngine::ReferencePoolInfo> {
  static constexpr const char* kName = "table";
  // Leaves exactly one value on the stack, the finished table: each lua_setfield pops the value on
  // top and stores it in the table just below, at index -2.
  static void Push(lua_State* L, const GameEngine::ReferencePoolInfo& info) {
    // Room for seven named fields, the type and six counts.
    lua_createtable(L, 0, 7);
    // A record without a class still gets a type field, holding an empty name.
    Stack<std::string>::Push(L, info.type() ? info.type()->name() : std::string());
    lua_setfield(L, -2, "type");
    const std::pair<const char*, int32_t> counts[] = {
        {"UnusedReferenceCount", info.UnusedReferenceCount()},   {"UsingReferenceCount", info.UsingReferenceCount()},
        {"AcquireReferenceCount", info.AcquireReferenceCount()}, {"ReleaseReferenceCount", info.ReleaseReferenceCount()},
        {"AddReferenceCount", info.AddReferenceCount()},         {"RemoveReferenceCount", info.RemoveReferenceCount()},
    };
    for (const auto& [name, value] : counts) {
      lua_pushinteger(L, value);
      lua_setfield(L, -2, name);
    }
  }
};

// A native caller's payload stays native; a script's own user data (a Lua
// value) comes back as "UserData".
template <>
struct Stack<GameEngine::TaskInfo> {
  static constexpr const char* kName = "table";
  static void Push(lua_State* L, const GameEngine::TaskInfo& info) {
    // Eight fields are set for each record, and UserData comes on top of them when present. The
    // size is only a hint, so the table grows if needed.
    lua_createtable(L, 0, 8);
    lua_pushboolean(L, info.IsValid());
    lua_setfield(L, -2, "IsValid");
    lua_pushinteger(L, info.SerialId());
    lua_setfield(L, -2, "SerialId");
    lua_pushinteger(L, info.Priority());
    lua_setfield(L, -2, "Priority");
    lua_pushinteger(L, static_cast<lua_Integer>(info.Status()));
    lua_setfield(L, -2, "Status");
    // Pointers avoid copying the strings, which are read while info is still alive.
    const std::pair<const char*, const std::string*> texts[] = {
        {"Tag", &info.Tag()},
        {"Description", &info.Description()},
        {"DownloadPath", &info.DownloadPath()},
        {"DownloadUri", &info.DownloadUri()},
    };
    for (const auto& [name, text] : texts) {
      Stack<std::string>::Push(L, *text);
      lua_setfield(L, -2, name);
    }
    // The pointer form of any_cast gives null for another type or an empty any instead of
    // throwing; the table then has no UserData field.
    if (const auto* script = std::any_cast<LuaValue>(&info.UserData())) {
      script->Push(L);
      lua_setfield(L, -2, "UserData");
    }
  }
};

}  // namespace engine::lua
