/*
 * Holds the table of component types and answers questions about them by name, by C++ type or by
 * instance. Add fills it at start-up, and the builder then appends fields to the entry it returns.
 * Types are linked to their bases by type index instead of by pointer, so a base may be registered
 * after its derived types. Inheritance tests and field lookups walk that chain upwards through
 * base().
 */
#include "platform/object/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "platform/console/console.h"
#include "platform/object/component.h"

namespace engine {
namespace {

struct Registry {
  // Entries are held by unique pointer so that their addresses stay fixed while the containers
  // grow; by_type and the builders keep raw pointers to them.
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name;
  std::unordered_map<std::type_index, ComponentType*> by_type;
  // Second registrations of a name still get a builder; their fields land here.
  std::vector<std::unique_ptr<ComponentType>> ignored;
};

// Types register from the libraries' registration functions at start-up.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// A root type carries typeid(void), which no type registers under, so the lookup gives null and
// ends the walks below.
const ComponentType* ComponentType::base() const { return ComponentRegistry::ByTypeIndex(base_type_); }

std::unique_ptr<Component> ComponentType::Create() const {
  if (!factory_) {
    Console::Error("Cannot create component of type '" + name_ + "': the type is abstract or has no default constructor");
    return nullptr;
  }
  return factory_();
}

// A type counts as derived from itself. Null for `other` gives false, because the loop ends before
// comparing it.
bool ComponentType::IsA(const ComponentType* other) const {
  for (const ComponentType* t = this; t; t = t->base()) {
    if (t == other) return true;
  }
  return false;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
  std::vector<const ComponentType*> chain;
  // The chain is gathered from derived to base and then read backwards. For a Mover on Behaviour
  // on Component, the fields of Component come first, then "enabled", then Mover's own. The
  // pointers lead into each type's vector, so adding a field later can invalidate them.
  for (const ComponentType* t = this; t; t = t->base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields_) out.push_back(&f);
  }
  return out;
}

const FieldInfo* ComponentType::FindField(std::string_view field) const {
  // The search starts at the most derived type, so a field there hides one of the same name in a
  // base.
  for (const ComponentType* t = this; t; t = t->base()) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name == field) return &f;
    }
  }
  return nullptr;
}

nlohmann::json ComponentType::DefaultValue(std::string_view field) const {
  const FieldInfo* f = FindField(field);
  if (!f || f->kind != FieldInfo::Kind::Value || !factory_) return nullptr;
  // One component is made per type, on the first question, and all its value fields are read at
  // once. Fields registered after that are absent from the stored object and come back as null, so
  // registration has to be complete first.
  if (!defaults_) {
    defaults_ = std::make_unique<nlohmann::json>(nlohmann::json::object());
    const std::unique_ptr<Component> probe = factory_();
    for (const FieldInfo* each : AllFields()) {
      // Bases come first in this list, so a derived value field overwrites a base one of the same
      // name, in line with FindField.
      if (each->kind == FieldInfo::Kind::Value) (*defaults_)[each->name] = each->get(*probe);
    }
  }
  const auto it = defaults_->find(std::string(field));
  return it == defaults_->end() ? nlohmann::json() : *it;
}

ComponentType* ComponentRegistry::Add(std::string name, std::type_index type, std::type_index base,
                                      std::function<std::unique_ptr<Component>()> factory,
                                      std::function<bool(const Component*)> is_instance) {
  Registry& r = TheRegistry();
  if (auto it = r.by_name.find(name); it != r.by_name.end()) {
    // Keep the first so that objects already made keep their meaning. The
    // same type again is a base registered by each of its derived types.
    if (it->second->type_ != type)
      Console::Error("Component type '" + name + "' is registered twice; the second registration is ignored");
    // This entry enters neither map, so whatever the builder adds to it stays out of every lookup,
    // and the caller can chain field calls as usual.
    r.ignored.push_back(std::unique_ptr<ComponentType>(new ComponentType(name, type, base)));
    return r.ignored.back().get();
  }
  // The constructor is private and open to this class as a friend, which make_unique could not
  // use.
  auto owned = std::unique_ptr<ComponentType>(new ComponentType(name, type, base));
  owned->factory_ = std::move(factory);
  owned->is_instance_ = std::move(is_instance);
  ComponentType* raw = owned.get();
  // emplace keeps an existing entry, so a type registered under two names is found by both, while
  // lookups by type give the first.
  r.by_type.emplace(type, raw);
  r.by_name.emplace(std::move(name), std::move(owned));
  return raw;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
  std::vector<const ComponentType*> types;
  for (const auto& [name, type] : TheRegistry().by_name) types.push_back(type.get());
  return types;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  const auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::ByTypeIndex(std::type_index type) {
  Registry& r = TheRegistry();
  const auto it = r.by_type.find(type);
  return it == r.by_type.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) { return ByTypeIndex(typeid(component)); }

bool ComponentRegistry::IsA(std::string_view type, std::string_view base) {
  const ComponentType* t = Find(type);
  const ComponentType* b = Find(base);
  return t && b && t->IsA(b);
}

std::string ComponentRegistry::DisplayName(const Component& component) {
  if (const ComponentType* t = TypeOf(component)) return t->name();
  const char* mangled = typeid(component).name();
  int status = 0;
  // The demangler allocates its result with malloc, so the text is copied into `out` before it is
  // freed. On failure the mangled name is used, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return out;
}

}  // namespace engine
