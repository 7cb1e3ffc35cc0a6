// Registering native classes for the scripts. A class is registered once per
// process (start-up code, before the environments are made) and every
// environment then sees it as nested global tables by its full name:
//
//   engine::lua::Bind<LogManager>("Nox.LogManager")      -- global Nox.LogManager
//       .Static("Log", &LogManager::Log)                  -- Nox.LogManager.Log(...)
//       .Static("Log", &LogManager::LogTagged)            -- a second overload
//       .StaticProperty("Level", &GetLevel, &SetLevel)    -- Nox.LogManager.Level
//       .StaticField("Enabled", &LogManager::s_enabled);  -- read-write (read-only if const)
//
//   engine::lua::Bind<Counter>("Test.Counter")
//       .Base<engine::Object>()                           -- inherits bound members
//       .Constructor<int>()                               -- Test.Counter.New(5), owned by Lua
//       .Method("Add", &Counter::Add, Defaults(1))        -- c:Add() / c:Add(3)
//       .Extension("Twice", &Twice)                       -- free function, object first
//       .Property("Value", &Counter::value, &Counter::set_value)
//       .Property("Name", &Counter::name)                 -- read-only
//       .Event("OnChanged", &Counter::OnChanged);         -- c.OnChanged:Add(fn) / :Remove(fn)
//
//   engine::lua::BindEnum<Color>("Test.Color").Value("Red", Color::Red);
//
// Calling a registration twice adds its members twice: guard it with a
// function-local static.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/lua/callable.h"
#include "platform/lua/class_info.h"
#include "platform/lua/lua_stack.h"
#include "platform/lua/multicast.h"
#include "platform/object/behaviour.h"

namespace engine::lua {
namespace detail {

template <class V>
V ReadAssigned(lua_State* L, int index) {
  try {
    return Stack<V>::Get(L, index);
  } catch (const ArgError& e) {
    throw ArgError(std::string("bad value (") + e.what() + ")");
  }
}

template <class T, class G, class S>
class PropertyMember final : public MemberInfo {
 public:
  using Value = std::remove_cvref_t<std::invoke_result_t<const G&, T&>>;
  PropertyMember(G get, S set) : get_(std::move(get)), set_(std::move(set)) {
    writable = !std::is_same_v<S, std::nullptr_t>;
  }
  void Get(lua_State* L, Object* self) const override {
    PushResult<decltype(std::invoke(get_, *static_cast<T*>(self)))>(L, std::invoke(get_, *static_cast<T*>(self)));
  }
  void Set(lua_State* L, Object* self, int index) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      MemberInfo::Set(L, self, index);
    } else if constexpr (std::is_member_object_pointer_v<S>) {
      std::invoke(set_, *static_cast<T*>(self)) = ReadAssigned<Value>(L, index);
    } else {
      std::invoke(set_, *static_cast<T*>(self), ReadAssigned<Value>(L, index));
    }
  }

 private:
  G get_;
  S set_;
};

template <class G, class S>
class StaticPropertyMember final : public MemberInfo {
 public:
  using Value = std::remove_cvref_t<std::invoke_result_t<const G&>>;
  StaticPropertyMember(G get, S set) : get_(std::move(get)), set_(std::move(set)) {
    writable = !std::is_same_v<S, std::nullptr_t>;
  }
  void Get(lua_State* L, Object*) const override { PushResult<decltype(std::invoke(get_))>(L, std::invoke(get_)); }
  void Set(lua_State* L, Object* self, int index) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      MemberInfo::Set(L, self, index);
    } else {
      std::invoke(set_, ReadAssigned<Value>(L, index));
    }
  }

 private:
  G get_;
  S set_;
};

// Finds the event of an instance (`self` set) or the static one.
template <class Resolve>
class EventMember final : public MemberInfo {
 public:
  explicit EventMember(Resolve resolve) : resolve_(std::move(resolve)) { kind = Kind::Event; }
  void Get(lua_State* L, Object*) const override { lua_pushnil(L); }
  void AddScript(Object* self, const LuaFunction& fn) const override { resolve_(self).AddScript(fn); }
  bool RemoveScript(Object* self, const LuaFunction& fn) const override {
    return resolve_(self).RemoveScript(fn);
  }

 private:
  Resolve resolve_;
};

inline void AddMember(MemberMap& map, const ClassInfo& info, std::string_view name, std::unique_ptr<MemberInfo> member) {
  member->name = info.Qualified(name);
  map[std::string(name)] = std::move(member);
}

}  // namespace detail

template <class T>
class ClassBinder {
 public:
  // Until Base<B>() names a nearer bound base, a behaviour inherits the
  // members of engine.Behaviour, another component those of engine.Component
  // and any other engine object those of engine.Object (`name`, `enabled`,
  // `sceneObject`, `transform`).
  explicit ClassBinder(detail::ClassInfo& info) : info_(info) {
    if (info_.base_type == typeid(void)) info_.base_type = DefaultBase();
  }

  // The bound base class whose members instances also have.
  template <class B>
  ClassBinder& Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Object, B>, "Base<B>: T must derive from B");
    info_.base_type = typeid(B);
    return *this;
  }

  // `Class.New(args...)`; the userdata owns the new object and deletes it
  // when collected (or when the environment closes).
  template <class... A>
  ClassBinder& Constructor() {
    RequireObject();
    if (!info_.constructor) {
      info_.constructor = std::make_unique<detail::FunctionInfo>();
      info_.constructor->name = info_.Qualified("New");
    }
    auto make = [](A... args) { return detail::Owned<T>{new T(std::forward<A>(args)...)}; };
    info_.constructor->overloads.push_back(detail::MakeCallable<false>(make, DefaultArgs<>{}));
    return *this;
  }

  // A function of the class table; a second registration under the same name
  // adds an overload.
  template <class F, class... V>
  ClassBinder& Static(std::string_view name, F fn, DefaultArgs<V...> defaults = {}) {
    static_assert(!detail::Signature<F>::kMember, "Static: pass a free function or a lambda");
    info_.Function(info_.statics, name).overloads.push_back(detail::MakeCallable<false>(fn, std::move(defaults)));
    return *this;
  }

  // A method called as `obj:Name(...)`: a member function pointer, or a
  // callable taking the object first.
  template <class F, class... V>
  ClassBinder& Method(std::string_view name, F fn, DefaultArgs<V...> defaults = {}) {
    RequireObject();
    info_.Function(info_.methods, name).overloads.push_back(detail::MakeCallable<true>(fn, std::move(defaults)));
    return *this;
  }

  // A free function taking the object first, seen by scripts as a method.
  template <class F, class... V>
  ClassBinder& Extension(std::string_view name, F fn, DefaultArgs<V...> defaults = {}) {
    return Method(name, std::move(fn), std::move(defaults));
  }

  // Read-only from a getter (member function, data member or callable taking
  // the object); a data member alone is read-write.
  template <class G>
  ClassBinder& Property(std::string_view name, G get) {
    if constexpr (std::is_member_object_pointer_v<G>) {
      return Property(name, get, get);
    } else {
      return AddProperty(name, get, nullptr);
    }
  }
  template <class G, class S>
  ClassBinder& Property(std::string_view name, G get, S set) {
    return AddProperty(name, get, set);
  }

  template <class G>
  ClassBinder& StaticProperty(std::string_view name, G get) {
    return AddStaticProperty(name, get, nullptr);
  }
  template <class G, class S>
  ClassBinder& StaticProperty(std::string_view name, G get, S set) {
    return AddStaticProperty(name, get, set);
  }

  // A static variable: read-write, or read-only when it is const.
  template <class V>
  ClassBinder& StaticField(std::string_view name, V* field) {
    auto get = [field]() -> const V& { return *field; };
    if constexpr (std::is_const_v<V>) {
      return AddStaticProperty(name, get, nullptr);
    } else {
      return AddStaticProperty(name, get, [field](std::remove_cv_t<V> v) { *field = std::move(v); });
    }
  }

  template <class... A>
  ClassBinder& Event(std::string_view name, Multicast<A...> T::*event) {
    RequireObject();
    auto resolve = [event](Object* self) -> Multicast<A...>& { return static_cast<T*>(self)->*event; };
    detail::AddMember(info_.members, info_, name,
                         std::make_unique<detail::EventMember<decltype(resolve)>>(resolve));
    return *this;
  }
  // An event of a type derived from Multicast (a native event type that
  // scripts listen to as well).
  template <class M, class B = typename M::MulticastBase>
    requires(!std::is_same_v<M, B>)
  ClassBinder& Event(std::string_view name, M T::*event) {
    RequireObject();
    auto resolve = [event](Object* self) -> B& { return static_cast<T*>(self)->*event; };
    detail::AddMember(info_.members, info_, name,
                         std::make_unique<detail::EventMember<decltype(resolve)>>(resolve));
    return *this;
  }
  template <class... A>
  ClassBinder& StaticEvent(std::string_view name, Multicast<A...>* event) {
    auto resolve = [event](Object*) -> Multicast<A...>& { return *event; };
    detail::AddMember(info_.static_members, info_, name,
                         std::make_unique<detail::EventMember<decltype(resolve)>>(resolve));
    return *this;
  }
  // A static event of a type derived from Multicast; scripts add through the
  // derived type, so an `AddScript` of its own (hiding the base's) applies.
  template <class M, class B = typename M::MulticastBase>
    requires(!std::is_same_v<M, B>)
  ClassBinder& StaticEvent(std::string_view name, M* event) {
    auto resolve = [event](Object*) -> M& { return *event; };
    detail::AddMember(info_.static_members, info_, name,
                         std::make_unique<detail::EventMember<decltype(resolve)>>(resolve));
    return *this;
  }

 private:
  static std::type_index DefaultBase() {
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) return typeid(Behaviour);
    else if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) return typeid(Component);
    else if constexpr (std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>) return typeid(Object);
    else return typeid(void);
  }
  static void RequireObject() {
    static_assert(std::is_base_of_v<Object, T>, "instances crossing into Lua must derive from engine::Object");
  }
  template <class G, class S>
  ClassBinder& AddProperty(std::string_view name, G get, S set) {
    RequireObject();
    detail::AddMember(info_.members, info_, name,
                         std::make_unique<detail::PropertyMember<T, G, S>>(std::move(get), std::move(set)));
    return *this;
  }
  template <class G, class S>
  ClassBinder& AddStaticProperty(std::string_view name, G get, S set) {
    detail::AddMember(info_.static_members, info_, name,
                         std::make_unique<detail::StaticPropertyMember<G, S>>(std::move(get), std::move(set)));
    return *this;
  }

  detail::ClassInfo& info_;
};

template <class T>
ClassBinder<T> Bind(std::string_view full_name) {
  detail::ClassInfo& info = detail::Registry::Instance().ClassFor(typeid(T), full_name);
  if constexpr (std::is_base_of_v<Object, T>) detail::class_of<T> = &info;
  return ClassBinder<T>(info);
}

template <class E>
class EnumBinder {
 public:
  explicit EnumBinder(detail::ClassInfo& info) : info_(info) {}
  EnumBinder& Value(std::string_view name, E value) {
    info_.enum_values.emplace_back(std::string(name), static_cast<lua_Integer>(value));
    return *this;
  }

 private:
  detail::ClassInfo& info_;
};

// An enumeration as a table of named integers; its values cross as integers.
template <class E>
EnumBinder<E> BindEnum(std::string_view full_name) {
  static_assert(std::is_enum_v<E>);
  return EnumBinder<E>(detail::Registry::Instance().ClassFor(typeid(E), full_name));
}

}  // namespace engine::lua
