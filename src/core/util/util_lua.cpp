// The scripts' view of Util; vectors cross as separate numbers, maps of
// string to object as tables.
#include <map>
#include <stdexcept>
#include <string>

#include "core/util/util.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"

namespace engine::lua {

// A project token crosses as a table of its fields.
template <>
struct Stack<engine::AnalyticsToken> {
  static constexpr const char* kName = "table";
  static void Push(lua_State* L, const engine::AnalyticsToken& token) {
    lua_createtable(L, 0, 4);
    Stack<std::string>::Push(L, token.appId);
    lua_setfield(L, -2, "appId");
    Stack<std::string>::Push(L, token.serverUrl);
    lua_setfield(L, -2, "serverUrl");
    lua_pushinteger(L, token.mode);
    lua_setfield(L, -2, "mode");
    lua_pushinteger(L, token.timeZone);
    lua_setfield(L, -2, "timeZone");
  }
};

}  // namespace engine::lua

namespace {

// The analytics SDK's provider of dynamic super-properties: it answers the
// live table it was made with, so the scripts may change the properties
// after handing the provider over.
class CustomDynamicSuperProperties final : public engine::Object {
 public:
  explicit CustomDynamicSuperProperties(engine::lua::LuaTable properties) : tmp(std::move(properties)) {}
  engine::lua::LuaTable tmp;
};

}  // namespace

void BindUtilStatics() {
  engine::lua::Bind<Util>("Util")
      .Static("is_legal", &Util::is_legal)
      .Static("TriggerClickEvent", &Util::TriggerClickEvent)
      .Static("SetImgMaterialNull", &Util::SetImgMaterialNull)
      .Static("FileExists", &Util::FileExists)
      .Static("File_WriteAllText",
              [](std::string_view path, std::string_view text) {
                if (!Util::File_WriteAllText(path, text)) {
                  throw std::runtime_error("File_WriteAllText: '" + std::string(path) + "' could not be written");
                }
              })
      .Static("File_ReadAllText", &Util::File_ReadAllText)
      .Static("OutputInpectorEulers",
              [](const engine::Transform& t, float& x, float& y, float& z) {
                const glm::vec3 e = Util::OutputInpectorEulers(t);
                x = e.x, y = e.y, z = e.z;
              })
      .Static("WorldToScreenPoint",
              [](float x, float y, float z, std::string_view layer, float& sx, float& sy) {
                const glm::vec2 s = Util::WorldToScreenPoint({x, y, z}, layer);
                sx = s.x, sy = s.y;
              })
      .Static("SetRenderScale", &Util::SetRenderScale)
      .Static("UpdatePipelineAsset", &Util::UpdatePipelineAsset)
      .Static("MakeAnalyticsTokens", &Util::MakeAnalyticsTokens)
      .Static("GetKeyboardHeight", &Util::GetKeyboardHeight)
      .Static("CreateStringObjDict", [] { return std::map<std::string, engine::lua::LuaValue>(); })
      .Static("ChangeLayer", &Util::ChangeLayer)
      .Static("Vector2SignedAngle", &Util::Vector2SignedAngle);
  engine::lua::Bind<CustomDynamicSuperProperties>("Util.CustomDynamicSuperProperties")
      .Constructor<engine::lua::LuaTable>()
      .Method("GetDynamicSuperProperties", [](CustomDynamicSuperProperties& p) { return p.tmp; });
}
