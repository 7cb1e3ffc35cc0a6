// The class identity of pooled objects. C++ has no run-time reflection, so
// every class the reference pool meets gets one descriptor here, keyed by its
// C++ type: a stable name and, for a concrete class with a default
// constructor, a way to make one. The scripts and other untyped callers name
// a class by its registered name:
//
//   NOX_REFERENCE(DownloadTask, "GameEngine.DownloadManager.DownloadTask");
//
// inside the library's registration function (or a function it calls), like
// NOX_COMPONENT: it does not compile at namespace scope, where the static
// link would drop it. Registering a class again under its name does nothing.
//
// A class that is only ever used through typed calls needs no registration:
// it is described on first use under its C++ name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/pool/i_reference.h"

namespace GameEngine {

class ReferenceType {
 public:
  using Factory = std::unique_ptr<IReference> (*)();

  const std::string& name() const { return name_; }
  // False for an abstract class or one without a default constructor.
  bool CanCreate() const { return factory_ != nullptr; }
  // A new object; throws GameEngineException when the class cannot be made.
  std::unique_ptr<IReference> Create() const;

  template <class T>
  static const ReferenceType* Of() {
    static const ReferenceType* const type = Describe(typeid(T), FactoryOf<T>());
    return type;
  }
  // The class of `reference`'s own (dynamic) type.
  static const ReferenceType* OfObject(const IReference& reference);
  // Null when no class was registered under `name`.
  static const ReferenceType* Find(std::string_view name);
  // Every registered name, in order.
  static std::vector<std::string> Names();

  template <class T>
  static const ReferenceType* Register(std::string name) {
    Of<T>();
    return Name(typeid(T), std::move(name));
  }

 private:
  ReferenceType(std::string name, Factory factory) : name_(std::move(name)), factory_(factory) {}

  template <class T>
  static Factory FactoryOf() {
    static_assert(std::is_base_of_v<IReference, T>, "pooled classes implement IReference");
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return [] { return std::unique_ptr<IReference>(std::make_unique<T>()); };
    } else {
      return nullptr;
    }
  }

  static const ReferenceType* Describe(std::type_index type, Factory factory);
  static const ReferenceType* Name(std::type_index type, std::string name);

  std::string name_;
  Factory factory_;
};

}  // namespace GameEngine

// Registers TYPE under FULL_NAME for the untyped operations and the scripts;
// an expression statement, so it only compiles inside a function body.
#define NOX_REFERENCE(TYPE, FULL_NAME) \
  static_cast<void>(0), ::GameEngine::ReferenceType::Register<TYPE>(FULL_NAME)
