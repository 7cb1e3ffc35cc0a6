// Bound functions: how one C++ callable reads its arguments from Lua and
// pushes its results.
//
// Rules a binding relies on:
// - Arguments are read strictly by type (see lua_stack.h); the last K
//   parameters may have defaults (`Defaults(...)`), used when the argument is
//   missing or nil.
// - A non-const lvalue reference parameter (`std::string& name`, `int& out`)
//   is an in-out value: read from its argument when one is given (else
//   default-made) and returned after the function's own result, in order.
// - A reference or pointer to an engine object is a userdata; a reference
//   must not be null. For methods, the first parameter is the object itself
//   and a destroyed one fails the call with the class's name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/lua/class_info.h"
#include "platform/lua/lua_stack.h"

namespace engine::lua {

template <class... V>
struct DefaultArgs {
  std::tuple<V...> values;
};

// Defaults of the last parameters: `.Static("DoString", &DoString, Defaults("chunk"))`.
template <class... V>
DefaultArgs<detail::PushType<V>...> Defaults(V&&... values) {
  return {{std::forward<V>(values)...}};
}

namespace detail {

[[noreturn]] void ThrowDestroyed(const ClassInfo* cls);
[[noreturn]] void ThrowBadArgument(int index, const char* why);
[[noreturn]] void ThrowNoSelf();

// An object made by a bound constructor: its userdata owns it.
template <class T>
struct Owned {
  T* object;
};

}  // namespace detail

template <class T>
struct Stack<detail::Owned<T>> {
  static void Push(lua_State* L, const detail::Owned<T>& v) {
    Stack<T*>::Push(L, v.object);
    detail::SetOwned(L);
  }
};

namespace detail {

template <class P>
struct Arg {
  using D = std::remove_cvref_t<P>;
  static constexpr bool kObjectRef = std::is_lvalue_reference_v<P> && std::is_base_of_v<Object, D>;
  static constexpr bool kOut =
      std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !kObjectRef;
  using Stored = std::conditional_t<kObjectRef, D*, D>;
  using Read = std::conditional_t<kObjectRef, D*, D>;

  static bool Is(lua_State* L, int i) {
    if constexpr (kObjectRef) {
      return !lua_isnoneornil(L, i) && Stack<D*>::Is(L, i);
    } else {
      return Stack<D>::Is(L, i);
    }
  }
  static Stored Get(lua_State* L, int i) {
    if constexpr (kObjectRef) {
      D* object = Stack<D*>::Get(L, i);
      if (!object) throw ArgError(std::string(Stack<D*>::Name()) + " expected, got nil or a destroyed object");
      return object;
    } else {
      return Stack<D>::Get(L, i);
    }
  }
  static decltype(auto) Pass(Stored& s) {
    if constexpr (kObjectRef) {
      return static_cast<P>(*s);
    } else if constexpr (std::is_lvalue_reference_v<P>) {
      return static_cast<P>(s);
    } else {
      return static_cast<Stored&&>(s);
    }
  }
};

template <class R>
void PushResult(lua_State* L, R&& r) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Object, D>) {
    Stack<D*>::Push(L, &r);
  } else {
    PushValue(L, r);
  }
}

template <bool kMethod, class Fn, class Params, class Defs>
class CallableImpl;

template <bool kMethod, class Fn, class... P, class... V>
class CallableImpl<kMethod, Fn, std::tuple<P...>, DefaultArgs<V...>> final : public Callable {
  static constexpr std::size_t N = sizeof...(P);
  static constexpr std::size_t K = sizeof...(V);
  static_assert(K <= N, "more defaults than parameters");
  static_assert(!kMethod || N > 0, "a method takes its object first");
  using ParamTuple = std::tuple<P...>;
  template <std::size_t I>
  using ParamAt = std::tuple_element_t<I, ParamTuple>;

 public:
  CallableImpl(Fn fn, DefaultArgs<V...> defaults) : fn_(std::move(fn)), defaults_(std::move(defaults)) {
    max_args = static_cast<int>(N);
    min_args = MinArgs(std::index_sequence_for<P...>{});
  }

  bool Matches(lua_State* L, int nargs) const override {
    if (nargs < min_args || nargs > max_args) return false;
    return MatchAll(L, nargs, std::index_sequence_for<P...>{});
  }

  int Call(lua_State* L) const final { return CallAll(L, std::index_sequence_for<P...>{}); }
  lua_CFunction Direct() const override { return &DirectTrampoline<CallableImpl>; }

 private:
  template <std::size_t I>
  static constexpr bool Optional() {
    return I >= N - K || Arg<ParamAt<I>>::kOut;
  }
  template <std::size_t... I>
  static constexpr int MinArgs(std::index_sequence<I...>) {
    int least = 0;
    ((least = Optional<I>() ? least : static_cast<int>(I) + 1), ...);
    return least;
  }

  template <std::size_t I>
  static bool MatchOne(lua_State* L, int nargs) {
    const int index = static_cast<int>(I) + 1;
    if (index > nargs) return true;
    if constexpr (kMethod && I == 0) {
      ObjectBox* box = ToBox(L, 1);
      return box && Stack<typename Arg<ParamAt<0>>::Read>::Fits(box);
    } else {
      if (Optional<I>() && lua_isnil(L, index)) return true;
      return Arg<ParamAt<I>>::Is(L, index);
    }
  }
  template <std::size_t... I>
  static bool MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int nargs, std::index_sequence<I...>) {
    return (MatchOne<I>(L, nargs) && ...);
  }

  template <std::size_t I>
  typename Arg<ParamAt<I>>::Stored Read(lua_State* L) const {
    using A = Arg<ParamAt<I>>;
    const int index = static_cast<int>(I) + 1;
    if constexpr (kMethod && I == 0) {
      static_assert(A::kObjectRef || std::is_pointer_v<typename A::D>, "a method takes its object first");
      using Self = std::remove_pointer_t<typename A::Read>;
      ObjectBox* box = ToBox(L, 1);
      if (!box || !Stack<Self*>::Fits(box)) ThrowNoSelf();
      Self* self = Stack<Self*>::Cast(box);
      if (!self) ThrowDestroyed(box->cls);
      if constexpr (A::kObjectRef) {
        return self;
      } else {
        return typename A::Stored(self);
      }
    } else {
      if constexpr (I >= N - K) {
        if (lua_isnoneornil(L, index)) return typename A::Stored(std::get<I - (N - K)>(defaults_.values));
      }
      if constexpr (A::kOut) {
        if (lua_isnoneornil(L, index)) return typename A::Stored{};
      }
      try {
        return A::Get(L, index);
      } catch (const ArgError& e) {
        ThrowBadArgument(index, e.what());
      }
    }
  }

  template <std::size_t I>
  static int PushOut(lua_State* L, std::tuple<typename Arg<P>::Stored...>& args) {
    if constexpr (Arg<ParamAt<I>>::kOut) {
      PushValue(L, std::get<I>(args));
      return 1;
    } else {
      return 0;
    }
  }

  template <std::size_t... I>
  int CallAll([[maybe_unused]] lua_State* L, std::index_sequence<I...>) const {
    std::tuple<typename Arg<P>::Stored...> args{Read<I>(L)...};
    int results = 0;
    using R = std::invoke_result_t<const Fn&, P...>;
    if constexpr (std::is_void_v<R>) {
      std::invoke(fn_, Arg<P>::Pass(std::get<I>(args))...);
    } else {
      PushResult<R>(L, std::invoke(fn_, Arg<P>::Pass(std::get<I>(args))...));
      results = 1;
    }
    ((results += PushOut<I>(L, args)), ...);
    return results;
  }

  Fn fn_;
  DefaultArgs<V...> defaults_;
};

// Signatures of what can be bound: function pointers, member function
// pointers (the object becomes the first parameter) and callable objects.
template <class F>
struct Signature : Signature<decltype(&F::operator())> {
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Params = std::tuple<A...>;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
  using Params = std::tuple<A...>;
  using Self = C&;
  static constexpr bool kMember = true;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> {
  using Params = std::tuple<A...>;
  using Self = const C&;
  static constexpr bool kMember = true;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

template <class Tuple, class Head>
struct Prepend;
template <class... A, class Head>
struct Prepend<std::tuple<A...>, Head> {
  using type = std::tuple<Head, A...>;
};

// The parameter list a callable is invoked with: for member function
// pointers the object comes first.
template <class F, bool kMember = Signature<F>::kMember>
struct ParamsOfImpl {
  using type = typename Signature<F>::Params;
};
template <class F>
struct ParamsOfImpl<F, true> {
  using type = typename Prepend<typename Signature<F>::Params, typename Signature<F>::Self>::type;
};
template <class F>
using ParamsOf = typename ParamsOfImpl<F>::type;

template <bool kMethod, class F, class... V>
std::unique_ptr<Callable> MakeCallable(F fn, DefaultArgs<V...> defaults) {
  return std::make_unique<CallableImpl<kMethod, F, ParamsOf<F>, DefaultArgs<V...>>>(std::move(fn),
                                                                                   std::move(defaults));
}

}  // namespace detail
}  // namespace engine::lua
