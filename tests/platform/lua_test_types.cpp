/*
 * Implements the longer methods of the bound test classes, registers those classes with the Lua
 * binder and runs script files. MakeEnv registers the bindings before it creates an environment,
 * then runs expect.lua in it, so that test scripts start with the helper in place. MakeEnv and the
 * tests both execute files through RunScript, which reports failure as text; MakeEnv turns that
 * text into an exception.
 */
#include "lua_test_types.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/lua/lua_bind.h"

namespace lua_test {

// Looks for the root of a square by trying 0 up to value_ inclusive. With value_ 5, wanted 9 gives
// position 3, while wanted 36 gives false and leaves position untouched.
bool Counter::Find(int wanted, int& position) const {
  for (int i = 0; i <= value_; ++i) {
    if (i * i == wanted) {
      position = i;
      return true;
    }
  }
  return false;
}

Counter* Counter::Child() {
  // Created on the first call, one higher than this counter, and kept. Later calls return the same
  // object, which the parent owns, so the pointer must not outlive the parent.
  if (!child_) child_ = std::make_unique<Counter>(value_ + 1);
  return child_.get();
}

void Counter::Fail(const std::string& why) {
  // The tracker and the string are both live at the throw. Tracker::alive returns to its earlier
  // value only if the stack really unwinds through this frame.
  Tracker tracker;
  std::string held = "a heap-held text that must be freed when the call fails: " + why;
  throw std::runtime_error(held);
}

bool Counter::TryParse(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    // stoi stops at the first character it cannot use: "12x" sets value to 12 with used 2 of 3, so
    // the answer is false. Text without a leading number, or out of range, throws and leaves value
    // as it was.
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

std::string Counter::Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::map<std::string, int> Counter::Tally(const std::vector<std::string>& words) {
  std::map<std::string, int> counts;
  for (const auto& w : words) ++counts[w];
  return counts;
}

std::vector<uint8_t> Counter::Reverse(std::vector<uint8_t> bytes) {
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

namespace {

int Twice(Counter& c) { return c.value() * 2; }

void Register() {
  using engine::lua::Bind;
  using engine::lua::BindEnum;
  using engine::lua::Defaults;
  BindEnum<Color>("Test.Color").Value("Red", Color::Red).Value("Green", Color::Green).Value("Blue", Color::Blue);
  // Overloaded members need the static_cast, since their bare address would be ambiguous. Several
  // native signatures then share one script name, such as the three for Sum.
  Bind<Counter>("Test.Counter")
      .Constructor<>()
      .Constructor<int>()
      .Static("Sum", static_cast<int64_t (*)(int64_t, int64_t)>(&Counter::Sum))
      .Static("Sum", static_cast<double (*)(double, double)>(&Counter::Sum))
      .Static("Sum", static_cast<int64_t (*)(int64_t, int64_t, int64_t)>(&Counter::Sum))
      .Static("Kind", static_cast<std::string (*)(int64_t)>(&Counter::Kind))
      .Static("Kind", static_cast<std::string (*)(const std::string&)>(&Counter::Kind))
      .Static("Kind", static_cast<std::string (*)(bool)>(&Counter::Kind))
      .Static("TryParse", &Counter::TryParse)
      .Static("Join", &Counter::Join, Defaults(","))
      .Static("Tally", &Counter::Tally)
      .Static("Reverse", &Counter::Reverse)
      .Static("IsNull", &Counter::IsNull)
      .Static("ValueOf", &Counter::ValueOf)
      .Static("Broadcast", [](const std::string& text) { Counter::OnMessage.Invoke(text); })
      .Static("DisposeEnv", [](engine::lua::LuaEnv* env) { env->Dispose(); })
      .StaticField("Motto", &Counter::s_motto)
      .StaticField("Limit", &Counter::kLimit)
      .StaticProperty("Created", [] { return Counter::s_created; })
      .StaticEvent("OnMessage", &Counter::OnMessage)
      .Method("Add", &Counter::Add, Defaults(1))
      .Method("Describe", static_cast<std::string (Counter::*)() const>(&Counter::Describe))
      .Method("Describe", static_cast<std::string (Counter::*)(const std::string&) const>(&Counter::Describe))
      .Method("Find", &Counter::Find)
      .Method("Child", &Counter::Child)
      .Method("Fail", &Counter::Fail)
      .Method("Apply", &Counter::Apply)
      .Extension("Twice", &Twice)
      .Property("Value", &Counter::value, &Counter::set_value)
      .Property("Color", &Counter::color)
      .Property("Label", &Counter::label)
      .Property("Id", [](const Counter& c) { return c.GetInstanceID(); })
      .Event("OnChanged", &Counter::OnChanged);
  Bind<SpecialCounter>("Test.Special.Counter")
      .Base<Counter>()
      .Constructor<int>()
      .Method("Bonus", &SpecialCounter::Bonus);
}

}  // namespace

void RegisterBindings() {
  // A static local is initialised once, even with concurrent callers, so repeated MakeEnv calls do
  // not register the classes again.
  static const bool registered = [] {
    Register();
    return true;
  }();
  (void)registered;
}

std::unique_ptr<engine::lua::LuaEnv> MakeEnv() {
  RegisterBindings();
  auto env = std::make_unique<engine::lua::LuaEnv>();
  const std::string error = RunScript(*env, "expect.lua");
  if (!error.empty()) throw std::runtime_error(error);
  return env;
}

std::string RunScript(engine::lua::LuaEnv& env, const std::string& file) {
  std::ifstream in(std::string(NOX_SOURCE_DIR) + "/tests/lua/" + file, std::ios::binary);
  if (!in) return "cannot read tests/lua/" + file;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  // The leading "@" tells Lua that the chunk name is a file name, which it then shows in messages.
  // An empty error is replaced by "failed", because callers read empty text as success.
  if (!env.DoString(text.str(), "@" + file, {}, &error)) return error.empty() ? "failed" : error;
  return {};
}

}  // namespace lua_test
