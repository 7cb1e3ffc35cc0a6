/*
 * Fills a Lua state with the registered classes: global tables named by dotted paths, holding
 * functions, enumeration values and a metatable for static members, plus the native helper table.
 * InstallBindings first creates the registry tables and the event metatable, keeping their
 * references in EnvState, since proxies and pinning look them up there later. Reading a static
 * event yields a small proxy userdata, whose Add and Remove lead back to the MemberInfo. Closures
 * and lookup tables hold raw pointers into the Registry, so its entries must outlive the state.
 */
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/class_info.h"
#include "platform/lua/class_members.h"
#include "platform/lua/env_state.h"
#include "platform/lua/lua_stack.h"
#include "platform/lua/object_metatable.h"

namespace engine::lua::detail {
namespace {

struct EventProxy {
  static constexpr uint32_t kMagic = 0x4e4f5845u;
  uint32_t magic = kMagic;
  const MemberInfo* event = nullptr;
  ObjectRef ref;
  bool is_static = false;
};

EventProxy* ToProxy(lua_State* L, int index) {
  // The size is compared before the magic is read, so a smaller foreign userdata is not read past
  // its end.
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(EventProxy)) return nullptr;
  auto* proxy = static_cast<EventProxy*>(lua_touserdata(L, index));
  return proxy->magic == EventProxy::kMagic ? proxy : nullptr;
}

Object* EventTarget(const EventProxy& proxy) {
  // Null here means a static event, not a lost object; a destroyed target throws instead.
  if (proxy.is_static) return nullptr;
  Object* self = proxy.ref.Get();
  if (!self) throw std::runtime_error("the object of this event has been destroyed");
  return self;
}

int ChangeEvent(lua_State* L, bool add) {
  EventProxy* proxy = ToProxy(L, 1);
  if (!proxy) throw ArgError("call as event:Add(fn) or event:Remove(fn)");
  // The proxy sits at stack index 1, so the script's first argument is index 2 but is reported as
  // #1.
  if (lua_type(L, 2) != LUA_TFUNCTION) throw ArgError("bad argument #1 (function expected, got " +
                                                      std::string(TypeNameAt(L, 2)) + ")");
  Object* self = EventTarget(*proxy);
  const LuaFunction fn(L, 2);
  if (add) {
    proxy->event->AddScript(self, fn);
    return 0;
  }
  lua_pushboolean(L, proxy->event->RemoveScript(self, fn));
  return 1;
}

int EventAdd(lua_State* L) {
  const int results = Guarded(L, "event:Add", [&] { return ChangeEvent(L, true); });
  return results >= 0 ? results : lua_error(L);
}

int EventRemove(lua_State* L) {
  const int results = Guarded(L, "event:Remove", [&] { return ChangeEvent(L, false); });
  return results >= 0 ? results : lua_error(L);
}

// The metatable has no __gc, so an EventProxy's destructor never runs; fields added to it must not
// depend on one.
void MakeEventMetatable(lua_State* L, EnvState& state) {
  lua_createtable(L, 0, 3);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, EventAdd);
  lua_setfield(L, -2, "Add");
  lua_pushcfunction(L, EventRemove);
  lua_setfield(L, -2, "Remove");
  lua_setfield(L, -2, "__index");
  lua_pushstring(L, "event");
  lua_setfield(L, -2, "__name");
  state.event_metatable = luaL_ref(L, LUA_REGISTRYINDEX);
}

// Static properties and fields live behind the class table's metatable;
// other keys are the table's own (scripts may add to class tables).
int StaticIndex(lua_State* L) {
  // Lua calls this only for keys the class table lacks, so functions and values set there take
  // precedence over a static member of the same name.
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    lua_pushnil(L);
    return 1;
  }
  const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  const int results = Guarded(L, member->name, [&] {
    if (member->kind == MemberInfo::Kind::Event) {
      PushEventProxy(L, member, {});
    } else {
      member->Get(L, nullptr);
    }
    return 1;
  });
  return results >= 0 ? results : lua_error(L);
}

int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
    // Dropping the failed lookup leaves table, key and value on the stack; the raw set then stores
    // the pair without calling this handler again.
    lua_pop(L, 1);
    lua_rawset(L, 1);
    return 0;
  }
  const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  const int results = Guarded(L, member->name, [&] {
    member->Set(L, nullptr, 3);
    return 0;
  });
  return results >= 0 ? results : lua_error(L);
}

// Leaves the table at `path` (made as needed from the globals) on the stack.
void PushPathTable(lua_State* L, std::string_view path) {
  lua_pushglobaltable(L);
  size_t start = 0;
  // For "Nox.LogManager" the first pass takes characters 0 to 2 and moves start to 4; the second
  // finds no dot, uses the size 14 and sets start to 15, which ends the loop.
  while (start <= path.size()) {
    const size_t dot = std::min(path.find('.', start), path.size());
    const std::string part(path.substr(start, dot - start));
    if (lua_getfield(L, -1, part.c_str()) != LUA_TTABLE) {
      // A non-table value already under this name is replaced by a new table.
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, part.c_str());
    }
    lua_remove(L, -2);
    start = dot + 1;
  }
}

void InstallClass(lua_State* L, const ClassInfo& cls) {
  PushPathTable(L, cls.full_name);
  for (const auto& [name, fn] : cls.statics) {
    PushFunction(L, *fn);
    lua_setfield(L, -2, name.c_str());
  }
  if (cls.constructor) {
    PushFunction(L, *cls.constructor);
    lua_setfield(L, -2, "New");
  }
  for (const auto& [name, value] : cls.enum_values) {
    lua_pushinteger(L, value);
    lua_setfield(L, -2, name.c_str());
  }
  if (!cls.static_members.empty()) {
    lua_createtable(L, 0, 3);
    lua_createtable(L, 0, static_cast<int>(cls.static_members.size()));
    for (const auto& [name, member] : cls.static_members) {
      lua_pushlightuserdata(L, member.get());
      lua_setfield(L, -2, name.c_str());
    }
    // Both handlers share one lookup table: the copy goes to __index, and the original is consumed
    // as the upvalue of __newindex.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, StaticIndex, 1);
    lua_setfield(L, -3, "__index");
    lua_pushcclosure(L, StaticNewIndex, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
  }
  lua_pop(L, 1);
}

// native.isalive(v): v is a native object that still lives.
int NativeIsAlive(lua_State* L) {
  const ObjectBox* box = ToBox(L, 1);
  lua_pushboolean(L, box && box->ref.Get() != nullptr);
  return 1;
}

// native.setuservalue(obj, value): attaches a value (nil detaches) to the
// object's userdata. While attached, the userdata is pinned so the value
// stays even when no script holds the object; the tick unpins it once the
// object is gone.
int NativeSetUserValue(lua_State* L) {
  const ObjectBox* box = ToBox(L, 1);
  if (!box) return luaL_argerror(L, 1, "native object expected");
  // A missing second argument becomes nil, so calling with the object alone detaches.
  lua_settop(L, 2);
  EnvState* state = EnvState::From(L);
  const lua_Integer key = ObjectKey(box->ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, state->pinned);
  const bool was_pinned = lua_rawgeti(L, -1, key) != LUA_TNIL;
  lua_pop(L, 1);
  // A destroyed object is not pinned, even when a value is given.
  const bool pin = !lua_isnil(L, 2) && box->ref.Get() != nullptr;
  if (pin) {
    lua_pushvalue(L, 1);
  } else {
    lua_pushnil(L);
  }
  lua_rawseti(L, -2, key);
  lua_pop(L, 1);
  // The key is queued only on the change from unpinned to pinned, so replacing an attached value
  // adds no second entry.
  if (pin && !was_pinned) state->pinned_keys.push_back(key);
  lua_pushvalue(L, 2);
  lua_setiuservalue(L, 1, 1);
  return 0;
}

int NativeGetUserValue(lua_State* L) {
  if (!ToBox(L, 1)) return luaL_argerror(L, 1, "native object expected");
  lua_getiuservalue(L, 1, 1);
  return 1;
}

void InstallHelpers(lua_State* L) {
  static const luaL_Reg kHelpers[] = {{"isalive", NativeIsAlive},
                                      {"setuservalue", NativeSetUserValue},
                                      {"getuservalue", NativeGetUserValue},
                                      {"members", NativeMembers},
                                      {nullptr, nullptr}};
  luaL_newlib(L, kHelpers);
  lua_setglobal(L, "native");
}

}  // namespace

void PushEventProxy(lua_State* L, const MemberInfo* event, const ObjectRef& ref) {
  auto* proxy = new (lua_newuserdatauv(L, sizeof(EventProxy), 0)) EventProxy{};
  proxy->event = event;
  proxy->ref = ref;
  // A slot of UINT32_MAX marks a static event, for which EventTarget answers null.
  proxy->is_static = ref.slot == UINT32_MAX;
  lua_rawgeti(L, LUA_REGISTRYINDEX, EnvState::From(L)->event_metatable);
  lua_setmetatable(L, -2);
}

void InstallBindings(lua_State* L) {
  EnvState& state = *EnvState::From(L);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  // Weak values let the collector drop cached userdata that nothing else holds; the pinned table
  // below is strong and keeps its entries.
  lua_pushstring(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  state.object_cache = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  state.pinned = luaL_ref(L, LUA_REGISTRYINDEX);
  MakeEventMetatable(L, state);

  Registry& registry = Registry::Instance();
  registry.ResolveBases();
  std::vector<const ClassInfo*> order;
  for (const auto& cls : registry.classes()) {
    if (!cls->full_name.empty()) order.push_back(cls.get());
  }
  // Outer names first, so a class nested in another class's name joins its table.
  std::stable_sort(order.begin(), order.end(), [](const ClassInfo* a, const ClassInfo* b) {
    // Fewer dots sort first: "Nox" has 0 and precedes "Nox.LogManager" with 1, while equal counts
    // keep registration order.
    return std::count(a->full_name.begin(), a->full_name.end(), '.') <
           std::count(b->full_name.begin(), b->full_name.end(), '.');
  });
  for (const ClassInfo* cls : order) InstallClass(L, *cls);
  InstallHelpers(L);
}

}  // namespace engine::lua::detail
