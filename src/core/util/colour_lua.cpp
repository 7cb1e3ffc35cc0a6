// The scripts' view of the colour helpers, the plain records and the menu
// paths. Colours cross as four numbers r, g, b, a. Enumeration values reach
// the scripts as plain numbers with no type to describe, so EnumUtils and
// GUIUtils stay native.
#include "core/util/color_utils.h"
#include "core/util/injection.h"
#include "core/util/nox_menu_item_ini.h"
#include "core/util/util_bindings.h"
#include "core/util/uwatch_result.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::Bind;
using Nox::ColorUtils;

// Spreads a colour over four separate outputs, the form in which the scripts receive it.
void Out(const glm::vec4& c, float& r, float& g, float& b, float& a) { r = c.r, g = c.g, b = c.b, a = c.a; }

// Adapts a getter without parameters to the four-output form. The getter is a template argument,
// so each fixed colour gets a plain function of its own whose address can be registered, with no
// state to keep.
template <glm::vec4 (*Get)()>
void Fixed(float& r, float& g, float& b, float& a) {
  Out(Get(), r, g, b, a);
}

// Each name is looked up in Menu, so a class passed here must have all of these statics or the
// code does not compile. A path added to the list reaches both menu classes.
template <class Menu>
void BindMenuCommon(engine::lua::ClassBinder<Menu>& menu) {
  menu.StaticField("M_Root", &Menu::M_Root)
      .StaticField("M_Root_TotalTools", &Menu::M_Root_TotalTools)
      .StaticField("M_Pack_AB", &Menu::M_Pack_AB)
      .StaticField("M_Pack_Build", &Menu::M_Pack_Build)
      .StaticField("M_Pack_Android", &Menu::M_Pack_Android)
      .StaticField("M_Pack_IOS", &Menu::M_Pack_IOS)
      .StaticField("M_Pack_Lua", &Menu::M_Pack_Lua)
      .StaticField("M_EmmyLua", &Menu::M_EmmyLua)
      .StaticField("M_AssetsLink", &Menu::M_AssetsLink)
      .StaticField("M_AB_Report", &Menu::M_AB_Report)
      .StaticField("M_Test", &Menu::M_Test);
}

}  // namespace

void BindColourClasses() {
  // Lambdas rebuild the vector from four numbers on the way in and call Out on the way back; the
  // fixed colours go through Fixed instead.
  Bind<ColorUtils>("Nox.ColorUtils")
      .Static("ColorToHex", [](float r, float g, float b, float a) { return ColorUtils::ColorToHex({r, g, b, a}); })
      .Static("HexToColor",
              [](std::string_view s, float& r, float& g, float& b, float& a) {
                // Components the text is too short for come back as 1, so "ff0000" gives 1, 0, 0,
                // 1. The exception for a pair that is not hexadecimal passes through here
                // uncaught.
                Out(ColorUtils::HexToColor(s), r, g, b, a);
              })
      .Static("Color",
              [](int32_t r, int32_t g, int32_t b, int32_t a, float& ro, float& go, float& bo, float& ao) {
                // Both forms of Color share one script name and divide by 255, so 255, 0, 0, 255
                // gives 1, 0, 0, 1 through either.
                Out(ColorUtils::Color(r, g, b, a), ro, go, bo, ao);
              })
      .Static("Color",
              [](float r, float g, float b, float a, float& ro, float& go, float& bo, float& ao) {
                // Fractions survive in this form: 127.5 gives 0.5.
                Out(ColorUtils::Color(r, g, b, a), ro, go, bo, ao);
              })
      .Static("GetHDRColorBrightness",
              [](float r, float g, float b, float a) { return ColorUtils::GetHDRColorBrightness({r, g, b, a}); })
      .Static("Grey", &Fixed<&ColorUtils::Grey>)
      .Static("Translucent", &Fixed<&ColorUtils::Translucent>)
      .Static("Red", &Fixed<&ColorUtils::Red>)
      .Static("StageColor", &Fixed<&ColorUtils::StageColor>);

  // The name is bound straight to its member, while value goes through accessors: its field is a
  // wrapper that is read with Get and assigned from a plain object pointer.
  Bind<Injection>("Injection")
      .Base<engine::Object>()
      .Constructor<>()
      .Property("name", &Injection::name)
      .Property(
          "value", [](Injection& i) { return i.value.Get(); },
          [](Injection& i, engine::SceneObject* go) { i.value = go; });

  // Scripts can create a result themselves, without arguments, and both figures are bound straight
  // to their members.
  Bind<Nox::UWatchResult>("Nox.UWatchResult")
      .Base<engine::Object>()
      .Constructor<>()
      .Property("costMemory", &Nox::UWatchResult::costMemory)
      .Property("costTime", &Nox::UWatchResult::costTime);

  // Held in a variable because BindMenuCommon takes the binder by reference; the fields that
  // belong to this class alone are then added to the same binder.
  auto menu = Bind<Nox::NoxMenuItemIni>("Nox.NoxMenuItemIni");
  BindMenuCommon(menu);
  menu.StaticField("M_Pack_Module", &Nox::NoxMenuItemIni::M_Pack_Module)
      .StaticField("M_PackTools_Module", &Nox::NoxMenuItemIni::M_PackTools_Module)
      .StaticField("M_Tools_Root", &Nox::NoxMenuItemIni::M_Tools_Root)
      .StaticField("M_Scene_Check", &Nox::NoxMenuItemIni::M_Scene_Check)
      .StaticField("M_Shader_CheckMat", &Nox::NoxMenuItemIni::M_Shader_CheckMat)
      .StaticField("M_Res_Mgr", &Nox::NoxMenuItemIni::M_Res_Mgr);
  // Bound as a script class of its own, so the shared names exist once per menu class and each
  // leads to the text of its own class.
  auto zh = Bind<Nox::NoxMenuItemIni_Zh>("Nox.NoxMenuItemIni_Zh");
  BindMenuCommon(zh);
  // These names begin with M1_, which keeps them apart from the shared M_ names in the same script
  // class.
  zh.StaticField("M1_MgrInfo", &Nox::NoxMenuItemIni_Zh::M1_MgrInfo)
      .StaticField("M1_Pack", &Nox::NoxMenuItemIni_Zh::M1_Pack)
      .StaticField("M1_Test", &Nox::NoxMenuItemIni_Zh::M1_Test)
      .StaticField("M1_Tools", &Nox::NoxMenuItemIni_Zh::M1_Tools)
      .StaticField("M1_ShaderTools", &Nox::NoxMenuItemIni_Zh::M1_ShaderTools)
      .StaticField("M1_Mgr_ABInfo", &Nox::NoxMenuItemIni_Zh::M1_Mgr_ABInfo)
      .StaticField("M1_Mgr_ResInfo", &Nox::NoxMenuItemIni_Zh::M1_Mgr_ResInfo)
      .StaticField("M1_EmmyLua", &Nox::NoxMenuItemIni_Zh::M1_EmmyLua)
      .StaticField("M1_Scene_Check", &Nox::NoxMenuItemIni_Zh::M1_Scene_Check)
      .StaticField("M1_Check_Mat", &Nox::NoxMenuItemIni_Zh::M1_Check_Mat);
}
