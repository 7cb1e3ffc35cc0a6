// The game's debug-options container: the performance overlay, logging
// switches, the automation mode, shader and pipeline settings, the asset load
// recorder, and switches and buttons that call into the game scripts through
// their debug table and the debug command relay. One instance registers with
// the debug console at start-up; the console alone holds it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/asset_load_recorder.h"
#include "diagnostics/overdraw_statistics.h"
#include "core/timer/timer_handle.h"
#include "platform/debug/debug_console.h"
#include "platform/lua/lua_ref.h"
#include "platform/object/object.h"
#include "platform/render/volume.h"

class DebugOptions : public engine::Object {
 public:
  DebugOptions() = default;
  ~DebugOptions() override;
  DebugOptions(const DebugOptions&) = delete;
  DebugOptions& operator=(const DebugOptions&) = delete;

  static void OnStartupExternal();

  bool _showFPS = false;
  int32_t FishID = 129;

  bool ShowFPS() const { return _showFPS; }
  void set_ShowFPS(bool value);
  bool CloseLog() const { return _closeLog; }
  void set_CloseLog(bool value);
  bool AutomationMode() const { return _automationMode; }
  void set_AutomationMode(bool value);
  // On, every frame hides the selected UI object when it lies under a canvas
  // drawn by a camera or in the world; off shows them all again.
  bool HideUIMode() const { return _hideUIMode; }
  void set_HideUIMode(bool value);
  std::string DeepLuaMode() const { return "OFF"; }
  int32_t ShaderLOD() const { return _shaderLOD; }
  void set_ShaderLOD(int32_t value);
  // The current pipeline asset's; 0 (and writes ignored) when none is installed.
  float RenderScale() const;
  void set_RenderScale(float value);
  bool SetAsNewComer() const { return _isNewComer; }
  void set_SetAsNewComer(bool value);
  bool SetUIParticleDisable() const { return isUIParticleDisable; }
  void set_SetUIParticleDisable(bool value);
  bool StopGeneratingFish() const { return _stopGeneratingFish; }
  void set_StopGeneratingFish(bool value);

  void StartRecordAsset() { recorder_.StartRecordAsset(); }
  void StopRecordAsset() { recorder_.StopRecordAsset(); }
  void PlayFishDieEffect();
  void PlayGoldEffect();

  // The overdraw view on the enabled cameras, or back off on those it
  // switched; keyed by camera name (cameras sharing a name share an entry).
  void SetOverDrawMode(bool active);
  void SetOverdrawStatistics(bool active);
  const std::map<std::string, int32_t>& cameraRenderIndexMap() const { return _cameraRenderIndexMap; }
  // On: the override-camera features of the main camera's renderer stop
  // drawing "SpecialA" and "Boss" (and are created again) and the off-screen
  // particle features switch on; off undoes both. Nothing without a main camera.
  // The enabled state of the scene's bloom volume: the last volume (inactive
  // ones included, in hierarchy order) whose profile holds an "RvBloom",
  // found once and kept while it lives. False, and writes ignored, without one.
  bool BloomActive();
  void set_BloomActive(bool value);
  bool OffScreenParticleMode() const { return _offScreenParticleMode; }
  void set_OffScreenParticleMode(bool value);
  void SetOffScreenParticleMode(bool active);
  static bool IsFullPath(const std::string& path);

  // The scripts' debug table of the game Lua environment, made on first use
  // and made again when that environment was replaced; null while there is none.
  const engine::lua::LuaTable& LuaDebugTable();

  const AssetLoadRecorder& recorder() const { return recorder_; }

  static engine::DebugOptionsDescription Describe(const std::shared_ptr<DebugOptions>& options);

 private:
  // Calls the debug table's function of that name when the scripts define one.
  template <class... A>
  void CallDebug(const char* name, const A&... args);

  void HideSelectedUI();
  engine::Volume* FindBloom();

  AssetLoadRecorder recorder_;
  bool _closeLog = false;
  bool _automationMode = false;
  bool _hideUIMode = false;
  std::vector<engine::Handle<engine::SceneObject>> _hiddenUIList;
  TimerHandle _updateHandle;
  std::map<std::string, int32_t> _cameraRenderIndexMap;
  OverdrawStatistics statistics_;
  int32_t _shaderLOD = 300;
  engine::Handle<engine::Volume> _bloom;
  bool _isNewComer = false;
  engine::lua::LuaTable luaDebugTable_;
  bool isUIParticleDisable = false;
  bool _offScreenParticleMode = false;
  bool _stopGeneratingFish = false;
};
