/*
 * Dispatches script calls to bound C++ functions and keeps the process-wide table of classes they
 * belong to. A call enters through a closure whose upvalues point straight at registry data, has
 * its overload chosen, and comes back as a result count or, with a message pushed, as -1.
 * Exceptions are turned into that -1 first and raised with lua_error last, since lua_error may
 * jump past C++ destructors. Base links are filled in by ResolveBases, so IsA sees a class's
 * ancestors only after that has run.
 */
#include "platform/lua/class_info.h"

#include <stdexcept>

#include "platform/console/console.h"
#include "platform/lua/lua_stack.h"

namespace engine::lua::detail {

int FunctionInfo::Invoke(lua_State* L) const {
  const int nargs = lua_gettop(L);
  // A lone overload skips Matches, so a wrong type fails in Call with the argument's number and
  // reason instead of the general overload message.
  if (overloads.size() == 1) {
    const Callable& only = *overloads.front();
    if (nargs < only.min_args || nargs > only.max_args) ThrowArgumentCount(only, nargs);
    return only.Call(L);
  }
  // The first overload that matches wins, so registration order decides between overlapping ones.
  for (const auto& overload : overloads) {
    if (overload->Matches(L, nargs)) return overload->Call(L);
  }
  std::string types;
  for (int i = 1; i <= nargs; ++i) {
    if (i > 1) types += ", ";
    types += TypeNameAt(L, i);
  }
  throw ArgError("no overload takes (" + types + ")");
}

void ThrowArgumentCount(const Callable& only, int nargs) {
  std::string expected = std::to_string(only.min_args);
  if (only.max_args != only.min_args) expected += " to " + std::to_string(only.max_args);
  throw ArgError("takes " + expected + " argument(s), got " + std::to_string(nargs));
}

void PushFunction(lua_State* L, const FunctionInfo& fn) {
  if (fn.overloads.size() == 1) {
    const Callable& only = *fn.overloads.front();
    // The closure keeps raw pointers, so the FunctionInfo and its overload must outlive the Lua
    // state; an overload added later is not seen by a closure already pushed this way.
    lua_pushlightuserdata(L, const_cast<Callable*>(&only));
    lua_pushlightuserdata(L, const_cast<FunctionInfo*>(&fn));
    lua_pushcclosure(L, only.Direct(), 2);
    return;
  }
  lua_pushlightuserdata(L, const_cast<FunctionInfo*>(&fn));
  lua_pushcclosure(L, FunctionTrampoline, 1);
}

void MemberInfo::Set(lua_State*, Object*, int) const {
  if (kind == Kind::Event) throw std::runtime_error("an event is changed with :Add(fn) and :Remove(fn)");
  throw std::runtime_error("is read-only");
}

void MemberInfo::AddScript(Object*, const LuaFunction&) const { throw std::runtime_error("is not an event"); }

bool MemberInfo::RemoveScript(Object*, const LuaFunction&) const {
  throw std::runtime_error("is not an event");
}

FunctionInfo& ClassInfo::Function(FunctionMap& map, std::string_view member) {
  auto it = map.find(member);
  if (it == map.end()) {
    auto info = std::make_unique<FunctionInfo>();
    info->name = Qualified(member);
    it = map.emplace(std::string(member), std::move(info)).first;
  }
  return *it->second;
}

std::string ClassInfo::Qualified(std::string_view member) const {
  const std::string& cls = full_name.empty() ? std::string("Object") : full_name;
  return cls + "." + std::string(member);
}

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

ClassInfo& Registry::ClassFor(std::type_index type, std::string_view name) {
  auto it = by_type_.find(type);
  if (it == by_type_.end()) {
    auto info = std::make_unique<ClassInfo>();
    info->id = static_cast<int>(classes_.size());
    info->type = type;
    info->full_name = std::string(name);
    it = by_type_.emplace(type, info.get()).first;
    classes_.push_back(std::move(info));
  }
  ClassInfo& info = *it->second;
  // A class first made without a name takes the first one offered; a different name later is only
  // logged.
  if (info.full_name.empty()) {
    info.full_name = std::string(name);
  } else if (!name.empty() && info.full_name != name) {
    Console::Error("Lua binding: class " + info.full_name + " cannot also be bound as " + std::string(name));
  }
  return info;
}

const ClassInfo* Registry::Find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Root() { return &ClassFor(typeid(Object), {}); }

void Registry::ResolveBases() {
  // Root may append to classes_, so it has to run before the loop iterates over it.
  Root();
  for (auto& info : classes_) {
    info->base = info->base_type == typeid(void) ? nullptr : Find(info->base_type);
  }
}

int PushNativeError(lua_State* L, std::string_view where, std::string_view what) {
  // Level 1 is the function that called the running C function, so a script caller's position is
  // put before the text.
  luaL_where(L, 1);
  lua_pushlstring(L, where.data(), where.size());
  lua_pushstring(L, ": ");
  lua_pushlstring(L, what.data(), what.size());
  lua_concat(L, 4);
  return -1;
}

int FunctionTrampoline(lua_State* L) {
  const auto* fn = static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int results = Guarded(L, fn->name, [&] { return fn->Invoke(L); });
  return results >= 0 ? results : lua_error(L);
}

bool IsA(const ClassInfo* cls, const ClassInfo* base) {
  for (; cls; cls = cls->base) {
    if (cls == base) return true;
  }
  return false;
}

const char* ClassName(const ClassInfo* cls) {
  return cls && !cls->full_name.empty() ? cls->full_name.c_str() : "Object";
}

}  // namespace engine::lua::detail
