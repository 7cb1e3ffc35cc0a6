// The scripts' view of the type helpers. A type crosses as its registered
// name; Helper.CreateHelper makes any component (the native callers pick
// their own component class).
#include "core/collections/helper.h"
#include "core/collections/utility_assembly.h"
#include "core/launch/startup_bindings.h"
#include "platform/lua/lua_bind.h"

namespace {

using Assembly = GameEngine::Utility::Assembly;

// Turns native type and module handles into plain strings and registers the functions that scripts
// call with them. Names does the conversion for lists of types, and the bindings below do it for
// modules and single types, so no type pointer crosses into Lua. The pointers in the list are
// dereferenced without a check and must not be null.
std::vector<std::string> Names(const std::vector<Assembly::Type>& types) {
  std::vector<std::string> names;
  names.reserve(types.size());
  for (Assembly::Type t : types) names.push_back(t->name());
  return names;
}

}  // namespace

void BindTypeHelperClasses() {
  using engine::lua::Bind;
  Bind<Assembly>("GameEngine.Utility.Assembly")
      .Static("GetAssemblies",
              [] {
                std::vector<std::string> names;
                for (const Assembly::Module& m : Assembly::GetAssemblies()) names.push_back(m.FullName());
                return names;
              })
      .Static("GetTypes", [] { return Names(Assembly::GetTypes()); })
      .Static("GetType", [](const std::string& typeName) -> std::optional<std::string> {
        // An unknown name gives a null type, which becomes an empty optional before name() could
        // be called on it.
        Assembly::Type type = Assembly::GetType(typeName);
        if (!type) return std::nullopt;
        return type->name();
      });
  Bind<GameEngine::Helper>("GameEngine.Helper")
      .Static(
          "CreateHelper",
          [](const std::string& helperTypeName, engine::Component* customHelper, int index) {
            // The template argument is fixed to the base component class, because a script
            // supplies the wanted type only as a name at run time. The default below lets scripts
            // leave out the index, which is then 0.
            return GameEngine::Helper::CreateHelper<engine::Component>(helperTypeName, customHelper, index);
          },
          engine::lua::Defaults(0));
}
