// What a bound class is made of, registered once per process and installed
// into every environment: functions with their overloads, properties and
// fields, events, enumeration values and constructors.
#pragma once

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/lua/lua_ref.h"
#include "platform/object/object.h"

namespace engine::lua::detail {

struct ClassInfo;

// One overload of a bound function. Arguments start at stack index 1 (self
// first for methods). `Call` throws on a misfit; the trampoline turns that
// into a Lua error once the C++ frames are gone.
class Callable {
 public:
  virtual ~Callable() = default;
  virtual bool Matches(lua_State* L, int nargs) const = 0;
  virtual int Call(lua_State* L) const = 0;
  // The lua_CFunction that calls this overload alone with no virtual call
  // between (upvalue 1 the Callable, 2 its FunctionInfo).
  virtual lua_CFunction Direct() const = 0;
  int min_args = 0;
  int max_args = 0;
};

struct FunctionInfo {
  std::string name;  // "Class.Function", for messages
  std::vector<std::unique_ptr<Callable>> overloads;
  // Picks the overload by argument count and Lua types and calls it; throws
  // when none fits.
  int Invoke(lua_State* L) const;
};

[[noreturn]] void ThrowArgumentCount(const Callable& only, int nargs);
// Pushes the function as a closure: a function of one overload calls it
// directly; overloads are picked per call. Environments made after a class
// is registered see all of its overloads.
void PushFunction(lua_State* L, const FunctionInfo& fn);

// A property, field or event. `self` is null for static ones.
class MemberInfo {
 public:
  enum class Kind { Property, Event };
  virtual ~MemberInfo() = default;
  // Pushes the value (properties only).
  virtual void Get(lua_State* L, Object* self) const = 0;
  // Assigns the value at `index`; throws when read-only.
  virtual void Set(lua_State* L, Object* self, int index) const;
  // Events only: adds or removes (by identity) a script function.
  virtual void AddScript(Object* self, const LuaFunction& fn) const;
  virtual bool RemoveScript(Object* self, const LuaFunction& fn) const;

  std::string name;  // "Class.Member", for messages
  Kind kind = Kind::Property;
  bool writable = false;
};

using FunctionMap = std::map<std::string, std::unique_ptr<FunctionInfo>, std::less<>>;
using MemberMap = std::map<std::string, std::unique_ptr<MemberInfo>, std::less<>>;

struct ClassInfo {
  int id = 0;
  std::string full_name;  // "Nox.LogManager"; empty: never installed as a global
  std::type_index type = typeid(void);
  std::type_index base_type = typeid(void);
  const ClassInfo* base = nullptr;  // resolved when an environment opens
  FunctionMap methods;
  FunctionMap statics;
  MemberMap members;
  MemberMap static_members;
  std::unique_ptr<FunctionInfo> constructor;
  std::vector<std::pair<std::string, lua_Integer>> enum_values;

  FunctionInfo& Function(FunctionMap& map, std::string_view member);
  std::string Qualified(std::string_view member) const;
};

// The process-wide table of bound classes. Registration happens at start-up
// on the main thread, before the environments that should see it are made.
class Registry {
 public:
  static Registry& Instance();
  // The class of `type`, made on first use; `name` names it (the first name wins).
  ClassInfo& ClassFor(std::type_index type, std::string_view name);
  const ClassInfo* Find(std::type_index type) const;
  // The class every unbound object falls back to.
  const ClassInfo* Root();
  void ResolveBases();
  const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

 private:
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::type_index, ClassInfo*> by_type_;
};

// Runs a binding body so that a C++ exception becomes a Lua error only after
// every C++ frame is gone: the body answers its result count, or -1 with the
// message pushed, and the caller then returns `lua_error`.
int PushNativeError(lua_State* L, std::string_view where, std::string_view what);
template <class F>
int Guarded(lua_State* L, std::string_view where, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    return PushNativeError(L, where, e.what());
  } catch (...) {
    return PushNativeError(L, where, "unknown native exception");
  }
}

// The lua_CFunction behind bound functions with overloads: upvalue 1 is its FunctionInfo.
int FunctionTrampoline(lua_State* L);

// The lua_CFunction of a function with one overload, of type Impl.
template <class Impl>
int DirectTrampoline(lua_State* L) {
  const auto* impl = static_cast<const Impl*>(lua_touserdata(L, lua_upvalueindex(1)));
  int results;
  try {
    const int nargs = lua_gettop(L);
    if (nargs < impl->min_args || nargs > impl->max_args) [[unlikely]] ThrowArgumentCount(*impl, nargs);
    results = impl->Impl::Call(L);
  } catch (const std::exception& e) {
    results = PushNativeError(L, static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(2)))->name, e.what());
  } catch (...) {
    results = PushNativeError(L, static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(2)))->name,
                              "unknown native exception");
  }
  return results >= 0 ? results : lua_error(L);
}

}  // namespace engine::lua::detail
