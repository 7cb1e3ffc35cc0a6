// The base debug-options container: frame-rate cap, overdraw statistics and
// dynamic resolution, under "1.0 - 通用设置". One instance registers with the
// debug console at start-up and stays readable as Current.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "diagnostics/overdraw_statistics.h"
#include "platform/debug/debug_console.h"
#include "platform/object/object.h"

namespace Nox::Debugging {

enum class FPSLevelEnum : int { Default = -1, Low = 30, High = 60 };

class DebugOptions : public engine::Object {
 public:
  ~DebugOptions() override;

  static void OnStartup();
  static DebugOptions* Current() { return _current; }

  // Any target rate reads back, also one no level names.
  FPSLevelEnum FPSLevel() const;
  void set_FPSLevel(FPSLevelEnum level);
  bool OverDrawMode() const { return _overDrawMode; }
  void set_OverDrawMode(bool value);
  bool DynamicResolutionMode() const { return _dynamicResolutionMode; }
  void set_DynamicResolutionMode(bool value) { _dynamicResolutionMode = value; }
  float ResolutionScale() const { return _resolutionScale; }
  void set_ResolutionScale(float value);
  float OverdrawThreshold = 5.0f;

  // The overdraw view on every enabled camera (and, through the camera
  // callback, on game cameras other than "Preview Camera" as they first
  // render), or off on the cameras it switched. The index is part of the
  // console's call form and is not used.
  void SetOverDrawMode(bool active, int index);
  // Camera instance id -> the renderer index it had before the view.
  const std::map<int32_t, int32_t>& cameraRenderIndexMap() const { return _cameraRenderIndexMap; }
  void SetOverdrawStatistics(bool active);

  // What the console shows of `options`.
  static engine::DebugOptionsDescription Describe(const std::shared_ptr<DebugOptions>& options);
  // The overdraw value as the option shows it: red from the threshold on.
  engine::DebugValue OverdrawText(float overdraw) const;

 private:
  bool _overDrawMode = false;
  bool _dynamicResolutionMode = false;
  float _resolutionScale = 1.0f;
  std::map<int32_t, int32_t> _cameraRenderIndexMap;
  OverdrawStatistics statistics_;
  int cameraCallback_ = 0;
  static inline DebugOptions* _current = nullptr;
};

}  // namespace Nox::Debugging
