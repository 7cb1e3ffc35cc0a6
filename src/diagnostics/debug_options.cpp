/*
 * Here the debug console's switches for the game reach the engine, the render pipeline and the Lua
 * scripts. OnStartupExternal registers one instance, and Describe ties each console entry to a
 * getter and setter. Most setters store a flag and pass it on at once, some through CallDebug,
 * which calls a function by name in a lazily loaded Lua table. Others look up the main camera, the
 * current pipeline asset or the bloom volume when used and do nothing if it is absent. This class
 * is in the global namespace and is distinct from Nox::Debugging::DebugOptions.
 */
#include "diagnostics/debug_options.h"

#include <filesystem>

#include "core/timer/timer.h"
#include "platform/console/console.h"
#include "platform/lua/lua_env.h"
#include "platform/object/scene_object.h"
#include "diagnostics/overdraw_view.h"
#include "platform/object/layer_mask.h"
#include "platform/render/camera.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_feature.h"
#include "platform/render/renderer_data.h"
#include "platform/render/render_pipeline_asset.h"
#include "platform/render/shader_level.h"
#include "platform/sdk/log_viewer.h"
#include "platform/sdk/profiling_sdk.h"
#include "platform/text/format.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "scripting/env/lua_env_util.h"
#include "scripting/hub/application_helper.h"

namespace {

constexpr const char* kGeneral = "1.0 - 通用设置";
constexpr const char* kLua = "1.1 - Lua设置";
constexpr const char* kPipeline = "2.0 - 渲染管线设置";
constexpr const char* kRendering = "3.0 - 渲染设置";
constexpr const char* kAssets = "4.0 - 资源管理设置";
constexpr const char* kEndless = "5.0 - 无限副本设置";
constexpr const char* kCrazy = "6.0 - 疯狂副本设置";

}  // namespace

// Ends the schedule that HideUIMode may have left running.
DebugOptions::~DebugOptions() { _updateHandle.Cancel(); }

void DebugOptions::OnStartupExternal() {
  auto options = std::make_shared<DebugOptions>();
  engine::DebugConsole::AddOptionContainer(options, Describe(options));
  engine::Console::Log("DebugOptions.OnStartupExternal");
}

// Without a Lua environment, or when the table has no such function, the call is dropped silently;
// the setters still keep their own flag. The function is fetched anew each time, so one replaced
// in the table is picked up by the next call.
template <class... A>
void DebugOptions::CallDebug(const char* name, const A&... args) {
  const engine::lua::LuaTable& table = LuaDebugTable();
  if (!table.IsAlive()) return;
  const std::optional<engine::lua::LuaFunction> fn = table.Get<engine::lua::LuaFunction>(name);
  if (fn && fn->IsAlive()) fn->Call(args...);
}

// Builds the table on first use and again once the old one is no longer alive. The result may be a
// dead table when no Lua environment exists, so callers must test IsAlive first.
const engine::lua::LuaTable& DebugOptions::LuaDebugTable() {
  if (luaDebugTable_.IsAlive()) return luaDebugTable_;
  // Lets go of the dead table before the early return, so the caller gets an empty one.
  luaDebugTable_ = {};
  engine::lua::LuaEnv* env = LuaEnvUtil::LuaEnv();
  if (!env) return luaDebugTable_;
  engine::lua::LuaTable table = env->NewTable();
  {
    engine::lua::LuaTable meta = env->NewTable();
    // The chunk below runs with `table` as its environment. Names missing there fall through to
    // the globals, without which it could not even find `require`.
    meta.Set("__index", env->Global());
    LuaEnvUtil::InitMacro(env);
    table.SetMetatable(meta);
  }
  env->DoString("require 'nox.framework.script.util.DebugTable'", "main", table);
  // Stored only after the script has run: if DoString throws, the member stays empty and the next
  // call tries again.
  luaDebugTable_ = std::move(table);
  return luaDebugTable_;
}

void DebugOptions::set_ShowFPS(bool value) {
  _showFPS = value;
  ApplicationHelper::EnableFPS(value);
}

void DebugOptions::set_CloseLog(bool value) {
  _closeLog = value;
  // The option says "closed" and the console says "enabled", hence the negation; the log viewer's
  // disable flag takes the value as it is.
  engine::Console::set_logEnabled(!value);
  CallDebug("SetDebugLogEnable", value);
  engine::LogViewer::set_disable(value);
}

void DebugOptions::set_AutomationMode(bool value) {
  _automationMode = value;
  engine::ProfilingSdk::set_uiAutomationEnabled(value);
}

void DebugOptions::set_HideUIMode(bool value) {
  if (value == _hideUIMode) return;  // on twice keeps the one schedule
  _hideUIMode = value;
  if (value) {
    // The handle: an instance the scripts made may go before the schedule.
    engine::Handle<DebugOptions> self(this);
    _updateHandle = Timer::RepeatDoSafe(nullptr, 0.0f, 0.0f, -1, [self](const std::any&) {
      if (DebugOptions* options = self.Get()) options->HideSelectedUI();
    });
    return;
  }
  // Switching off shows again what this mode hid. The list holds handles, so objects destroyed in
  // the meantime are skipped.
  for (const auto& hidden : _hiddenUIList) {
    if (engine::SceneObject* o = hidden.Get()) o->SetActive(true);
  }
  _hiddenUIList.clear();
  _updateHandle.Cancel();
  // Back to an empty handle, so the destructor does not hold on to the cancelled schedule.
  _updateHandle = {};
}

// Run by the schedule while HideUIMode is on: whatever the event system has selected is
// deactivated and remembered. Selected objects outside a canvas, or on a screen-space overlay
// canvas, stay visible.
void DebugOptions::HideSelectedUI() {
  engine::SceneObject* selected = engine::EventSystem::currentSelected();
  // An object hidden already stays listed once.
  if (!selected || !selected->activeSelf()) return;
  const engine::Canvas* canvas = selected->GetComponentInParent<engine::Canvas>(true);
  if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay) return;
  selected->SetActive(false);
  // Listed only after it was active and got hidden here, so switching the mode off does not turn
  // on objects that were inactive before.
  _hiddenUIList.emplace_back(selected);
}

void DebugOptions::set_ShaderLOD(int32_t value) {
  _shaderLOD = value;
  engine::ShaderLevel::set_globalMaximumLOD(value);
}

float DebugOptions::RenderScale() const {
  const engine::RenderPipelineAsset* asset = engine::GraphicsSettings::currentRenderPipeline();
  // A reading of 0 can mean that no pipeline asset is set; the setter then does nothing. The scale
  // lives in the asset, so no copy is kept here.
  return asset ? asset->renderScale : 0.0f;
}

void DebugOptions::set_RenderScale(float value) {
  if (engine::RenderPipelineAsset* asset = engine::GraphicsSettings::currentRenderPipeline()) asset->renderScale = value;
}

void DebugOptions::set_SetAsNewComer(bool value) {
  _isNewComer = value;
  CallDebug("SetAsNewComer", value);
}

void DebugOptions::set_SetUIParticleDisable(bool value) {
  isUIParticleDisable = value;
  CallDebug("SetUIParticleDisable", value);
}

void DebugOptions::set_StopGeneratingFish(bool value) {
  _stopGeneratingFish = value;
  // The script flag says whether to generate, the option whether to stop: true here sends false.
  CallDebug("SetGenerateFishFlag", !value);
}

// With FishID 12 the command sent is "die,12".
void DebugOptions::PlayFishDieEffect() { LuaEnvUtil::CallCmd(engine::Format("die,{0}", FishID)); }

void DebugOptions::PlayGoldEffect() { CallDebug("GenerateGold"); }

// Switches only the cameras listed at the moment of the call; one enabled later keeps its
// renderer. The former index is filed under the camera's name, so it is found again only while the
// name is unchanged.
void DebugOptions::SetOverDrawMode(bool active) {
  const std::vector<engine::Handle<engine::Camera>> cameras = engine::Camera::allCameras();
  for (const auto& handle : cameras) {
    engine::Camera* camera = handle.Get();
    if (!camera) continue;
    if (active) {
      _cameraRenderIndexMap[camera->name()] = OverdrawView::RendererIndexOf(*camera);
      OverdrawView::SetRendererIndex(*camera, OverdrawView::RendererIndex());
    } else if (const auto it = _cameraRenderIndexMap.find(camera->name()); it != _cameraRenderIndexMap.end()) {
      OverdrawView::SetRendererIndex(*camera, it->second);
    }
  }
}

// Finds the volume whose shared profile has an "RvBloom" component and remembers it in a handle.
// Once that volume is gone the handle tests false and the scenes are searched again; while there
// is none, each call repeats the search.
engine::Volume* DebugOptions::FindBloom() {
  if (_bloom) return _bloom.Get();
  for (engine::SceneObject* root : engine::SceneObject::Roots()) {
    // Takes in inactive objects as well, so a bloom volume that is switched off can still be found
    // and enabled.
    for (engine::Volume* volume : root->GetComponentsInChildren<engine::Volume>(true)) {
      const engine::VolumeProfile* profile = volume->sharedProfile.Get();
      if (!profile) continue;
      for (const auto& component : profile->components) {
        if (component && engine::VolumeComponentTypes::NameOf(*component) == "RvBloom") {
          _bloom = volume;  // the search goes on: the last one found wins
          // Leaves only the component loop; the remaining volumes and roots are still visited.
          break;
        }
      }
    }
  }
  return _bloom.Get();
}

bool DebugOptions::BloomActive() {
  const engine::Volume* bloom = FindBloom();
  return bloom && bloom->enabled();
}

void DebugOptions::set_BloomActive(bool value) {
  if (engine::Volume* bloom = FindBloom()) bloom->set_enabled(value);
}

void DebugOptions::set_OffScreenParticleMode(bool value) {
  // The flag is kept even when the call below finds no renderer to change, so the console shows
  // the requested state, not necessarily the one in effect.
  _offScreenParticleMode = value;
  SetOffScreenParticleMode(value);
}

// Works on the renderer of the main camera alone. Switching on takes the two named layers out of
// the override-camera features and activates the off-screen particle features; switching off does
// the reverse.
void DebugOptions::SetOffScreenParticleMode(bool active) {
  engine::Camera* camera = engine::Camera::main();
  const auto* data = camera ? camera->GetComponent<engine::CameraPipelineData>() : nullptr;
  engine::Renderer* renderer = data ? data->scriptableRenderer() : nullptr;
  if (!renderer) return;
  uint32_t layers = 0;
  for (const char* name : {"SpecialA", "Boss"}) {
    const int layer = engine::LayerMask::NameToLayer(name);
    // An unknown layer name gives -1, and shifting by a negative amount is undefined. Layers 8 and
    // 10 would give 0x500.
    if (layer >= 0) layers |= 1u << layer;
  }
  for (const auto& feature : renderer->features) {
    if (!feature) continue;
    if (auto* overrideCamera = dynamic_cast<OverrideCameraRenderFeature*>(feature.get())) {
      uint32_t& mask = overrideCamera->settings.filteringSettings.layerMask;
      // With layers 0x500, a mask of 0x700 becomes 0x200 when switched on and 0x700 again when
      // switched off. Off sets both bits whatever the mask held before; no earlier mask is saved.
      mask = active ? mask & ~layers : mask | layers;
      // Called after the write so that the feature is set up from the new mask.
      overrideCamera->Create();
      continue;
    }
    const std::string& type = engine::RenderFeatureTypes::NameOf(*feature);
    if (type == "OffScreenParticleFeature" || type == "OffScreenMergeFeature") feature->isActive = active;
  }
}

void DebugOptions::SetOverdrawStatistics(bool active) {
  engine::Camera* camera = engine::Camera::main();
  // Reuses a counter already on the camera, so repeated calls do not pile up components. Without a
  // main camera a null counter is passed on.
  engine::OverdrawCounter* counter =
      camera ? camera->sceneObject()->GetOrAddComponent<engine::OverdrawCounter>() : nullptr;
  // The plain number is shown, with no threshold colouring.
  statistics_.Set(active, counter, [](float overdraw) { return engine::DebugValue(overdraw); });
}

// Accepts absolute paths whose root is more than one separator. On Windows "C:\data" has the root
// "C:\" and passes; where the separator is "/", "/data" has the root "/" and does not. Blank paths
// and paths with an embedded NUL are refused before the path is parsed.
bool DebugOptions::IsFullPath(const std::string& path) {
  if (path.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return false;
  if (path.find('\0') != std::string::npos) return false;
  const std::filesystem::path p(path);
  if (!p.is_absolute()) return false;
  return p.root_path().string() != std::string(1, std::filesystem::path::preferred_separator);
}

engine::DebugOptionsDescription DebugOptions::Describe(const std::shared_ptr<DebugOptions>& options) {
  using engine::DebugValue;
  using engine::DebugValueAs;
  // As a plain pointer in the accessors it does not extend the options' life, so they must not be
  // called once the object is destroyed.
  DebugOptions* o = options.get();
  engine::DebugOptionsDescription d;
  // Adds one on/off option from a getter and setter pair. The helper captures by reference and is
  // used only inside this function; the two accessors outlive it, so they copy the pointer and the
  // member pointers.
  const auto flag = [&](const char* property, const char* category, const char* name, bool (DebugOptions::*get)() const,
                        void (DebugOptions::*set)(bool)) {
    engine::DebugOption option{property, category, name};
    option.get = [o, get] { return DebugValue((o->*get)()); };
    option.set = [o, set](const DebugValue& v) { (o->*set)(DebugValueAs<bool>(v)); };
    d.properties.push_back(std::move(option));
  };
  flag("ShowFPS", kGeneral, "显示帧率", &DebugOptions::ShowFPS, &DebugOptions::set_ShowFPS);
  flag("CloseLog", kGeneral, "关闭日志", &DebugOptions::CloseLog, &DebugOptions::set_CloseLog);
  flag("AutomationMode", kGeneral, "UiAutomation模式", &DebugOptions::AutomationMode,
       &DebugOptions::set_AutomationMode);
  flag("HideUIMode", kGeneral, "UI消除模式", &DebugOptions::HideUIMode, &DebugOptions::set_HideUIMode);

  // Given no setter, so the option can only be read.
  engine::DebugOption deepLua{"DeepLuaMode", kLua, "DeepLua模式"};
  deepLua.get = [o] { return DebugValue(o->DeepLuaMode()); };
  d.properties.push_back(std::move(deepLua));

  engine::DebugOption lod{"ShaderLOD", kRendering, "ShaderLOD", std::nullopt, std::nullopt, 50.0f};
  lod.get = [o] { return DebugValue(static_cast<int>(o->ShaderLOD())); };
  lod.set = [o](const DebugValue& v) { o->set_ShaderLOD(DebugValueAs<int>(v)); };
  d.properties.push_back(std::move(lod));

  engine::DebugOption renderScale{"RenderScale", kPipeline, "RenderScale", 0.0f, 2.0f, 0.1f};
  renderScale.get = [o] { return DebugValue(o->RenderScale()); };
  renderScale.set = [o](const DebugValue& v) { o->set_RenderScale(DebugValueAs<float>(v)); };
  d.properties.push_back(std::move(renderScale));

  engine::DebugOption bloom{"BloomActive", kPipeline, "Bloom开关"};
  // Reading this option is not free: until a bloom volume is known, it searches all loaded scene
  // roots.
  bloom.get = [o] { return DebugValue(o->BloomActive()); };
  bloom.set = [o](const DebugValue& v) { o->set_BloomActive(DebugValueAs<bool>(v)); };
  d.properties.push_back(std::move(bloom));

  flag("SetAsNewComer", kEndless, "直接跳转新手场", &DebugOptions::SetAsNewComer, &DebugOptions::set_SetAsNewComer);
  flag("SetUIParticleDisable", kEndless, "全局禁用UIParticle", &DebugOptions::SetUIParticleDisable,
       &DebugOptions::set_SetUIParticleDisable);

  flag("OffScreenParticleMode", kCrazy, "", &DebugOptions::OffScreenParticleMode,
       &DebugOptions::set_OffScreenParticleMode);
  engine::DebugOption fishId{"FishID", kCrazy, "Fish ID", 1.0f, 300.0f, 1.0f, -2};
  fishId.get = [o] { return DebugValue(static_cast<int>(o->FishID)); };
  fishId.set = [o](const DebugValue& v) { o->FishID = DebugValueAs<int>(v); };
  d.properties.push_back(std::move(fishId));
  flag("StopGeneratingFish", kCrazy, "停止刷鱼", &DebugOptions::StopGeneratingFish,
       &DebugOptions::set_StopGeneratingFish);

  d.methods.push_back({"StartRecordAsset", kAssets, "开始记录资源", 0, 0, [o] { o->StartRecordAsset(); }});
  d.methods.push_back({"StopRecordAsset", kAssets, "停止记录资源", 0, 0, [o] { o->StopRecordAsset(); }});
  d.methods.push_back({"PlayFishDieEffect", kCrazy, "播放收分特效", -1, 0, [o] { o->PlayFishDieEffect(); }});
  d.methods.push_back({"PlayGoldEffect", kCrazy, "播放爆金币特效", 0, 0, [o] { o->PlayGoldEffect(); }});
  // Unlike the four entries above, these two have an empty callable; the 1 before it equals their
  // single bool parameter.
  d.methods.push_back({"SetOverDrawMode", kGeneral, "", 0, 1, {}});
  d.methods.push_back({"SetOverdrawStatistics", kGeneral, "", 0, 1, {}});
  return d;
}
