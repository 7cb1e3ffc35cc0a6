// The methods each behaviour class offers to delayed invocation by name
// (Behaviour::Invoke). One line per method, in the class's .cpp:
//
//   NOX_INVOKABLE(Launcher, InitFinishedDelay);
//
// A method registered for a class is found for its derived classes too; a
// registration for the object's exact class wins over one for a base.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Behaviour;

struct InvokableMethod {
  std::type_index owner_type;
  std::function<bool(const Behaviour&)> accepts;  // the object is of the class or derived
  std::function<void(Behaviour&)> call;           // only on objects it accepts
};

class InvokeTable {
 public:
  template <class T>
  static bool Register(std::string name, void (T::*method)()) {
    Add(std::move(name),
        InvokableMethod{typeid(T), [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; },
                        [method](Behaviour& b) { (static_cast<T&>(b).*method)(); }});
    return true;
  }

  // The method `name` of `target`'s class, or null.
  static const InvokableMethod* Find(const Behaviour& target, std::string_view name);

 private:
  static void Add(std::string name, InvokableMethod method);
};

}  // namespace engine

#define NOX_INVOKABLE_CONCAT2(a, b) a##b
#define NOX_INVOKABLE_CONCAT(a, b) NOX_INVOKABLE_CONCAT2(a, b)
#define NOX_INVOKABLE(CLASS, METHOD)                                                           \
  [[maybe_unused]] static const bool NOX_INVOKABLE_CONCAT(nox_invokable_registration_, __LINE__) = \
      ::engine::InvokeTable::Register<CLASS>(#METHOD, &CLASS::METHOD)
