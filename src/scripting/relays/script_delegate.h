// A callback that native code or a script hands to a relay component. A
// script function keeps its Lua identity, so the same function passed again
// compares equal (removal by identity, as delegates do); a native callback
// compares equal to its own copies only. A script function of a closed
// environment is a logged no-op when called.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/lua/lua_stack.h"

template <class... A>
class ScriptDelegate {
 public:
  ScriptDelegate() = default;
  ScriptDelegate(std::function<void(A...)> fn)  // NOLINT(google-explicit-constructor)
      : native_(fn ? std::make_shared<const std::function<void(A...)>>(std::move(fn)) : nullptr) {}
  ScriptDelegate(engine::lua::LuaFunction fn)  // NOLINT(google-explicit-constructor)
      : script_(fn.IsNull() ? nullptr : std::make_shared<const engine::lua::LuaFunction>(std::move(fn))) {}

  explicit operator bool() const { return native_ || script_; }

  void operator()(A... args) const {
    // Held for the call: the callback may replace the delegate that holds it.
    if (auto native = native_) {
      (*native)(args...);
    } else if (auto script = script_) {
      script->Call(args...);
    }
  }

  bool SameAs(const ScriptDelegate& other) const {
    if (native_ || other.native_) return native_ == other.native_;
    if (!script_ || !other.script_) return script_ == other.script_;
    return script_->SameAs(*other.script_);
  }

 private:
  std::shared_ptr<const std::function<void(A...)>> native_;
  std::shared_ptr<const engine::lua::LuaFunction> script_;
};

namespace engine::lua {

template <class... A>
struct Stack<ScriptDelegate<A...>> {
  static constexpr const char* kName = "function";
  static bool Is(lua_State* L, int i) { return Stack<LuaFunction>::Is(L, i); }
  static ScriptDelegate<A...> Get(lua_State* L, int i) { return ScriptDelegate<A...>(Stack<LuaFunction>::Get(L, i)); }
};

}  // namespace engine::lua
