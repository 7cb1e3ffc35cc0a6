// Types by name. The program's types that can be made at run time are the
// engine's registered component types, so those are what is searched: the
// program is one code module, whose full name is "Nox", holding every
// registered type. A name may be given plain ("Game.Mover") or qualified by
// the module ("Game.Mover, Nox"). Hits are cached (the cache only grows);
// misses are searched again at every call. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/crypto/game_engine_utility.h"
#include "platform/object/component_registry.h"

namespace GameEngine {

class Utility::Assembly {
 public:
  using Type = const engine::ComponentType*;

  class Module {
   public:
    explicit Module(std::string fullName) : fullName_(std::move(fullName)) {}
    const std::string& FullName() const { return fullName_; }
    std::vector<Type> GetTypes() const;
    // A type of this module by its plain name, else null.
    Type Find(const std::string& typeName) const;

   private:
    std::string fullName_;
  };

  // The modules captured on first use.
  static const std::vector<Module>& GetAssemblies();
  // Every type of every module, module by module.
  static std::vector<Type> GetTypes();
  // Clears `results`, then fills it as above; throws GameEngineException
  // without a list.
  static void GetTypes(std::vector<Type>* results);
  // Null when no module has the type.
  static Type GetType(const std::string& typeName);
};

}  // namespace GameEngine
