/*
 * Describes the diagnostics classes to the Lua binding layer, so that scripts reach their
 * properties and methods by string name. Each chain pairs a script name with accessors: plain
 * fields go through small lambdas, while members with a getter and setter are passed as member
 * pointers. All of it runs inside one static initialiser, so a second call binds nothing again.
 * The strings are what scripts depend on, so renaming a C++ member must leave them as they are.
 */
#include "diagnostics/debug_options.h"
#include "diagnostics/debug_panel_helper.h"
#include "diagnostics/diagnostics_bindings.h"
#include "diagnostics/dynamic_resolution_test.h"
#include "diagnostics/fps.h"
#include "diagnostics/show_fps.h"
#include "platform/lua/lua_bind.h"

void BindDiagnosticsClasses() {
  static const bool bound = [] {
    using engine::lua::Bind;
    // Only the base is bound here, so the overlay's own texts and timings get no script names from
    // this chain.
    Bind<Fps>("Fps").Base<engine::Behaviour>();
    Bind<ShowFPS>("ShowFPS")
        .Base<engine::Behaviour>()
        .Property("updateInterval", [](ShowFPS& s) { return s.updateInterval; },
                  [](ShowFPS& s, float v) { s.updateInterval = v; });
    // This is the type that the screenText property below hands to scripts, which then change the
    // label through set_text.
    Bind<engine::Text>("engine.Text")
        .Base<engine::Behaviour>()
        .Property("text", &engine::Text::text, &engine::Text::set_text);
    // Kept in a variable because the limit helper adds six more properties to the same binding.
    auto dynamic = Bind<DynamicResolutionTest>("DynamicResolutionTest");
    // screenText is a handle, so the getter resolves it to a plain pointer and the setter stores a
    // pointer back into it.
    dynamic.Base<engine::Behaviour>().Property(
        "screenText", [](DynamicResolutionTest& d) { return d.screenText.Get(); },
        [](DynamicResolutionTest& d, engine::Text* t) { d.screenText = t; });
    // Binds one float through a member pointer. The inner accessors copy field because they are
    // used after this helper returns. Values are stored unchecked; the limits take effect at the
    // next button press in Update.
    const auto limit = [&](const char* name, float DynamicResolutionTest::*field) {
      dynamic.Property(name, [field](DynamicResolutionTest& d) { return d.*field; },
                       [field](DynamicResolutionTest& d, float v) { d.*field = v; });
    };
    limit("maxResolutionWidthScale", &DynamicResolutionTest::maxResolutionWidthScale);
    limit("maxResolutionHeightScale", &DynamicResolutionTest::maxResolutionHeightScale);
    limit("minResolutionWidthScale", &DynamicResolutionTest::minResolutionWidthScale);
    limit("minResolutionHeightScale", &DynamicResolutionTest::minResolutionHeightScale);
    limit("scaleWidthIncrement", &DynamicResolutionTest::scaleWidthIncrement);
    limit("scaleHeightIncrement", &DynamicResolutionTest::scaleHeightIncrement);

    // Both _showFPS and ShowFPS are bound: the first writes the bare field, the second goes
    // through set_ShowFPS. DeepLuaMode and LuaDebugTable have a getter only, so scripts cannot
    // assign them.
    Bind<DebugOptions>("DebugOptions")
        .Constructor<>()
        .Property("_showFPS", [](DebugOptions& o) { return o._showFPS; }, [](DebugOptions& o, bool v) { o._showFPS = v; })
        .Property("ShowFPS", &DebugOptions::ShowFPS, &DebugOptions::set_ShowFPS)
        .Property("CloseLog", &DebugOptions::CloseLog, &DebugOptions::set_CloseLog)
        .Property("AutomationMode", &DebugOptions::AutomationMode, &DebugOptions::set_AutomationMode)
        .Property("HideUIMode", &DebugOptions::HideUIMode, &DebugOptions::set_HideUIMode)
        .Property("DeepLuaMode", &DebugOptions::DeepLuaMode)
        .Property("ShaderLOD", &DebugOptions::ShaderLOD, &DebugOptions::set_ShaderLOD)
        .Property("RenderScale", &DebugOptions::RenderScale, &DebugOptions::set_RenderScale)
        .Property("SetAsNewComer", &DebugOptions::SetAsNewComer, &DebugOptions::set_SetAsNewComer)
        .Property("SetUIParticleDisable", &DebugOptions::SetUIParticleDisable, &DebugOptions::set_SetUIParticleDisable)
        .Property("FishID", [](DebugOptions& o) { return o.FishID; }, [](DebugOptions& o, int32_t v) { o.FishID = v; })
        .Property("StopGeneratingFish", &DebugOptions::StopGeneratingFish, &DebugOptions::set_StopGeneratingFish)
        .Property("LuaDebugTable", [](DebugOptions& o) { return o.LuaDebugTable(); })
        .Method("StartRecordAsset", &DebugOptions::StartRecordAsset)
        .Method("StopRecordAsset", &DebugOptions::StopRecordAsset)
        .Method("PlayFishDieEffect", &DebugOptions::PlayFishDieEffect)
        .Method("PlayGoldEffect", &DebugOptions::PlayGoldEffect)
        .Property("BloomActive", &DebugOptions::BloomActive, &DebugOptions::set_BloomActive)
        .Property("OffScreenParticleMode", &DebugOptions::OffScreenParticleMode,
                  &DebugOptions::set_OffScreenParticleMode)
        .Method("SetOffScreenParticleMode", &DebugOptions::SetOffScreenParticleMode)
        .Method("SetOverDrawMode", &DebugOptions::SetOverDrawMode)
        .Method("SetOverdrawStatistics", &DebugOptions::SetOverdrawStatistics)
        .Static("IsFullPath", &DebugOptions::IsFullPath);

    Bind<DebugPanelHelper>("DebugPanelHelper")
        .Static("Init", &DebugPanelHelper::Init)
        .Static("Open", &DebugPanelHelper::Open)
        .Static("Close", &DebugPanelHelper::Close);
    return true;
  }();
  (void)bound;
}
