/*
 * Keeps one descriptor per C++ class behind a single lock and hands out plain pointers to it.
 * Describe finds or makes the descriptor, and Name adds a registered name on top. Entries are
 * never erased, so callers may cache the pointers and compare them as class identity.
 */
#include "core/pool/reference_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/collections/game_engine_exception.h"
#include "platform/console/console.h"

namespace GameEngine {
namespace {

struct Registry {
  std::mutex lock;
  // Held by unique_ptr so that a descriptor keeps its address when the map rehashes.
  std::unordered_map<std::type_index, std::unique_ptr<ReferenceType>> by_type;
  // The transparent comparison lets Find search with a string_view without building a string.
  std::map<std::string, const ReferenceType*, std::less<>> by_name;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string Demangled(std::type_index type) {
  int status = 0;
  char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && text ? text : type.name();
  // The demangler allocates with malloc, so the text is copied first and then freed here; freeing
  // null after a failure is harmless.
  std::free(text);
  return name;
}

}  // namespace

std::unique_ptr<IReference> ReferenceType::Create() const {
  if (!factory_) throw GameEngineException("Reference type '" + name_ + "' can not be created.");
  return factory_();
}

const ReferenceType* ReferenceType::Describe(std::type_index type, Factory factory) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  std::unique_ptr<ReferenceType>& slot = r.by_type[type];
  if (!slot) {
    // The constructor is private, which rules out make_unique.
    slot.reset(new ReferenceType(Demangled(type), factory));
  } else if (!slot->factory_) {
    // First met as a released object's dynamic type, before any typed use.
    slot->factory_ = factory;
  }
  return slot.get();
}

const ReferenceType* ReferenceType::OfObject(const IReference& reference) {
  return Describe(typeid(reference), nullptr);
}

const ReferenceType* ReferenceType::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  const auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second;
}

std::vector<std::string> ReferenceType::Names() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  std::vector<std::string> names;
  for (const auto& [name, type] : r.by_name) names.push_back(name);
  return names;
}

const ReferenceType* ReferenceType::Name(std::type_index cpp_type, std::string name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.lock);
  // Throws if the class was never described; Register calls Of first for this reason.
  ReferenceType* type = r.by_type.at(cpp_type).get();
  // The name is copied, not moved, because both paths below still need it.
  const auto [it, added] = r.by_name.emplace(name, type);
  if (!added && it->second != type) {
    engine::Console::Error("Reference type name '" + name + "' is already registered for another class; '" +
                           type->name_ + "' keeps its C++ name");
    return type;
  }
  type->name_ = std::move(name);
  return type;
}

}  // namespace GameEngine
