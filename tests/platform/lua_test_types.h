// A small bound class family that the Lua binding tests drive from scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/lua_env.h"
#include "platform/lua/multicast.h"
#include "platform/object/object.h"

namespace lua_test {

enum class Color { Red = 1, Green = 2, Blue = 4 };

// Counts its own destructor runs, so tests see which frames unwound.
struct Tracker {
  Tracker() { ++alive; }
  ~Tracker() { --alive; }
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;
  static inline int alive = 0;
};

class Counter : public engine::Object {
 public:
  explicit Counter(int start = 0) : value_(start) { ++s_created; }
  ~Counter() override { ++s_destroyed; }

  int value() const { return value_; }
  void set_value(int v) {
    value_ = v;
    OnChanged.Invoke(v);
  }
  int Add(int by) {
    set_value(value_ + by);
    return value_;
  }
  std::string Describe() const { return "Counter(" + std::to_string(value_) + ")"; }
  std::string Describe(const std::string& prefix) const { return prefix + std::to_string(value_); }
  // Out values: the found flag is the result, the position comes after it.
  bool Find(int wanted, int& position) const;
  Counter* Child();
  // Fails after making a local with a destructor, as any native call may.
  void Fail(const std::string& why);
  // Calls back into the script; a failing callback answers the fallback.
  int Apply(const std::function<int(int)>& fn) const { return fn ? fn(value_) : -1; }

  static int64_t Sum(int64_t a, int64_t b) { return a + b; }
  static double Sum(double a, double b) { return a + b; }
  static int64_t Sum(int64_t a, int64_t b, int64_t c) { return a + b + c; }
  static std::string Kind(int64_t) { return "integer"; }
  static std::string Kind(const std::string&) { return "string"; }
  static std::string Kind(bool) { return "boolean"; }
  static bool TryParse(const std::string& text, int& value);
  static std::string Join(const std::vector<std::string>& parts, std::string_view separator);
  static std::map<std::string, int> Tally(const std::vector<std::string>& words);
  static std::vector<uint8_t> Reverse(std::vector<uint8_t> bytes);
  static bool IsNull(const Counter* c) { return c == nullptr; }
  static int ValueOf(const Counter& c) { return c.value(); }

  Color color = Color::Red;
  std::string label;
  engine::Multicast<int> OnChanged;

  static inline int s_created = 0;
  static inline int s_destroyed = 0;
  static inline std::string s_motto = "count";
  static inline const int kLimit = 100;
  static inline engine::Multicast<std::string> OnMessage;

 private:
  int value_;
  std::unique_ptr<Counter> child_;
};

class SpecialCounter : public Counter {
 public:
  using Counter::Counter;
  int Bonus() const { return value() * 10; }
};

// Registers the classes above once per process.
void RegisterBindings();

// An environment with the classes above and the scripts' expect_error helper.
std::unique_ptr<engine::lua::LuaEnv> MakeEnv();

// Runs a script from tests/lua; answers the error text, empty on success.
std::string RunScript(engine::lua::LuaEnv& env, const std::string& file);

}  // namespace lua_test
