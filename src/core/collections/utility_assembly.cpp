/*
 * Turns a type name into a registered component type. GetType asks the cache first, then Resolve
 * with the name as given, then Resolve once per module with that module's name appended. The
 * module list and the cache are statics built on first use, and every search ends in the component
 * registry.
 */
#include "core/collections/utility_assembly.h"

#include <map>

#include "core/collections/game_engine_exception.h"
#include "platform/text/format.h"

namespace GameEngine {
namespace {

const char kProgramModule[] = "Nox";

// Keyed by the spelling asked for, so "Game.Mover" and "Game.Mover, Nox" take separate entries for
// one type.
std::map<std::string, Utility::Assembly::Type, std::less<>>& CachedTypes() {
  static std::map<std::string, Utility::Assembly::Type, std::less<>> cached;
  return cached;
}

// A plain name, or one qualified by a module ("Name, Module").
Utility::Assembly::Type Resolve(const std::string& name) {
  // The last separator splits the name. In "Game.Mover, Nox" it is at 10, so the module starts at
  // 12 and the type name is the first 10 characters.
  const size_t comma = name.rfind(", ");
  if (comma == std::string::npos) return engine::ComponentRegistry::Find(name);
  const std::string module = name.substr(comma + 2);
  for (const Utility::Assembly::Module& each : Utility::Assembly::GetAssemblies()) {
    if (each.FullName() == module) return each.Find(name.substr(0, comma));
  }
  return nullptr;
}

}  // namespace

// The module's own name plays no part here: a second module in the list would report every
// registered type again.
std::vector<Utility::Assembly::Type> Utility::Assembly::Module::GetTypes() const {
  return engine::ComponentRegistry::All();
}

Utility::Assembly::Type Utility::Assembly::Module::Find(const std::string& typeName) const {
  return engine::ComponentRegistry::Find(typeName);
}

const std::vector<Utility::Assembly::Module>& Utility::Assembly::GetAssemblies() {
  static const std::vector<Module> modules{Module(kProgramModule)};
  return modules;
}

std::vector<Utility::Assembly::Type> Utility::Assembly::GetTypes() {
  std::vector<Type> results;
  GetTypes(&results);
  return results;
}

void Utility::Assembly::GetTypes(std::vector<Type>* results) {
  if (!results) throw GameEngineException("Results is invalid.");
  results->clear();
  for (const Module& module : GetAssemblies()) {
    for (Type type : module.GetTypes()) results->push_back(type);
  }
}

Utility::Assembly::Type Utility::Assembly::GetType(const std::string& typeName) {
  auto& cached = CachedTypes();
  if (const auto it = cached.find(typeName); it != cached.end()) return it->second;
  Type type = Resolve(typeName);
  for (size_t i = 0; !type && i < GetAssemblies().size(); ++i) {
    type = Resolve(engine::Format("{0}, {1}", typeName, GetAssemblies()[i].FullName()));
  }
  // Only hits are stored, so a type registered after a failed lookup can still be found later.
  if (type) cached.emplace(typeName, type);
  return type;
}

}  // namespace GameEngine
