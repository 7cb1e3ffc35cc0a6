/*
 * Gives a scene object a Lua table as its behaviour and forwards the engine's life-cycle calls to
 * it. Awake loads the file in one of two ways, picks out the functions, injects the nodes and runs
 * the constructor; the other callbacks then just call what was found. A null function means
 * "nothing to do" throughout, so a view that failed to load stays silent. OnDestroy lets go of all
 * Lua references.
 */
#include "scripting/view/view_behaviour.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "resources/loader/resource_loader.h"
#include "scripting/env/lua_env_util.h"

namespace {

using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;

// A missing entry and one that is not a function both come back null, which is what the callers
// test for.
LuaFunction ReadFunction(const LuaTable& table, const char* name) {
  const auto value = table.Get<LuaValue>(name);
  return value && value->type() == LuaValue::Type::Function ? value->AsFunction() : LuaFunction{};
}

LuaTable FirstTable(const std::optional<std::vector<LuaValue>>& results) {
  if (!results || results->empty() || (*results)[0].type() != LuaValue::Type::Table) return {};
  return (*results)[0].AsTable();
}

}  // namespace

void ViewBehaviour::RegisterType() {
  NOX_COMPONENT(ViewBehaviour, "ViewBehaviour", ViewNodes).Field("Evn", &ViewBehaviour::Evn);
}

LuaTable ViewBehaviour::LoadOwn(engine::lua::LuaEnv& env) {
  // The chunk's private environment: what the file assigns stays in it.
  LuaTable privateEnv = env.NewTable();
  {
    LuaTable meta = env.NewTable();
    // Names the file does not define itself fall through to the globals, so the standard functions
    // stay reachable while assignments remain private.
    meta.Set("__index", env.Global());
    privateEnv.SetMetatable(meta);
  }
  std::string path = GetLuaPath();
  const auto chunk = ResourceLoader::LoadLua(path);
  if (!chunk || chunk->empty()) {
    engine::Console::Error("Lua File Path Error or Lua File Content Null : " + sceneObject()->name());
    return {};
  }
  // The file has to return its table as the first result; anything else counts as a failed load.
  return FirstTable(env.DoBytes(engine::AsBytes(*chunk), GetChunkName(), privateEnv));
}

LuaTable ViewBehaviour::LoadModule(engine::lua::LuaEnv& env) {
  std::string module = GetLuaPath();
  // "ui/main/panel" becomes "ui.main.panel". The same spelling serves as the key in package.loaded
  // below, so both uses must keep the converted name.
  std::replace(module.begin(), module.end(), '/', '.');
  // The name goes to require as an argument: a path can never become code.
  const auto require = env.GetGlobal<LuaFunction>("require");
  if (!require || !require->Call(module)) return {};
  const auto package = env.GetGlobal<LuaTable>("package");
  const auto loaded = package ? package->Get<LuaTable>("loaded") : std::nullopt;
  if (!loaded) return {};
  const auto value = loaded->Get<LuaValue>(module);
  // A module that returns nothing is recorded by require as true, not as a table, and gives a null
  // table here.
  return value && value->type() == LuaValue::Type::Table ? value->AsTable() : LuaTable{};
}

void ViewBehaviour::ReadFunctions() {
  // Read before any instance exists. For Script these are the module's functions, so one that
  // "new" puts on the instance under the same name is not picked up.
  luaConstructor = ReadFunction(luaInstance, "new");
  luaAwake_ = ReadFunction(luaInstance, "Awake");
  luaOnEnable = ReadFunction(luaInstance, "OnEnable");
  luaStart_ = ReadFunction(luaInstance, "Start");
  luaOnDisable = ReadFunction(luaInstance, "OnDisable");
  luaOnDestroy = ReadFunction(luaInstance, "OnDestroy");
  luaOnPause = ReadFunction(luaInstance, "OnPause");
}

void ViewBehaviour::Inject() {
  luaInstance.Set("transform", transform());
  luaInstance.Set("sceneObject", sceneObject());
  // Later entries win: a name in both lists ends up with the AutoNodes object, and a node called
  // "transform" replaces the one set above.
  for (const NodeList* list : {&Nodes, &AutoNodes}) {
    for (const auto& node : *list) luaInstance.Set(node->NodeName, node->Node.Get());
  }
}

void ViewBehaviour::Awake() {
  if (FilePath.empty()) {
    engine::Console::Error("LuaFilePath Cant Null:" + sceneObject()->name());
    return;
  }
  engine::lua::LuaEnv* env = LuaEnvUtil::LuaEnv();
  if (!env || env->IsDisposed()) return;
  luaInstance = Evn == InstanceLuaEvn::Own ? LoadOwn(*env) : LoadModule(*env);
  if (luaInstance.IsNull()) return;
  ReadFunctions();
  if (luaConstructor.IsNull()) {
    engine::Console::Error("Lua Constructor Cant be Null:" + sceneObject()->name());
    return;
  }
  if (Evn == InstanceLuaEvn::Script) {
    // Lets go of the module table first, so that it cannot pass for the instance when "new"
    // returns something other than a table.
    luaInstance = LuaTable{};
    const auto made = luaConstructor.Call<LuaValue>();
    luaConstructor.Reset();
    if (made && made->type() == LuaValue::Type::Table) luaInstance = made->AsTable();
    if (luaInstance.IsNull()) {
      // The functions came from the module and would otherwise be called later with a null
      // instance.
      ReleaseFunctions();
      return;
    }
  }
  // Comes before the Own constructor, so "new" can already use the nodes there. For Script the
  // instance has only just been made, and Awake is the first function that sees them.
  Inject();
  if (Evn == InstanceLuaEvn::Own) {
    luaConstructor.Call(luaInstance);
    luaConstructor.Reset();
  }
  if (!luaAwake_.IsNull()) {
    luaAwake_.Call(luaInstance);
    luaAwake_.Reset();
  }
}

void ViewBehaviour::Start() {
  if (luaStart_.IsNull()) return;
  // One argument is unpacked, several stay together: {5} leads to Start(self, 5), {5, 6} to
  // Start(self, {5, 6}). LuaArgs has to be filled before Start runs.
  const lua_Integer count = LuaArgs.IsAlive() ? LuaArgs.Length() : 0;
  if (count == 1) {
    luaStart_.Call(luaInstance, LuaArgs.Get<LuaValue>(1).value_or(LuaValue{}));
  } else if (count > 1) {
    luaStart_.Call(luaInstance, LuaArgs);
  } else {
    luaStart_.Call(luaInstance);
  }
}

void ViewBehaviour::OnEnable() {
  if (!luaOnEnable.IsNull()) luaOnEnable.Call(luaInstance);
}

void ViewBehaviour::OnDisable() {
  if (!luaOnDisable.IsNull()) luaOnDisable.Call(luaInstance);
}

void ViewBehaviour::OnApplicationPause(bool pause) {
  if (!luaOnPause.IsNull()) luaOnPause.Call(luaInstance, pause);
}

void ViewBehaviour::ReleaseFunctions() {
  for (LuaFunction* fn :
       {&luaConstructor, &luaAwake_, &luaOnEnable, &luaStart_, &luaOnDisable, &luaOnDestroy, &luaOnPause})
    fn->Reset();
}

void ViewBehaviour::OnDestroy() {
  // The script's own handler needs the instance, so it runs before the references are dropped.
  if (!luaOnDestroy.IsNull()) luaOnDestroy.Call(luaInstance);
  ReleaseFunctions();
  LuaArgs.Reset();
  luaInstance.Reset();
}
