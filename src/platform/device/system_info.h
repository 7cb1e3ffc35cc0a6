// What the device and its graphics device say about themselves. Headless
// there is no graphics device: the recording pipeline stands in for it, and
// the host's own name and memory stand in for the phone's. Tests replace the
// whole record with Set.
#pragma once

#include <string>

namespace engine {

struct SystemInfoData {
  std::string deviceModel;
  std::string deviceName;
  int systemMemorySize = 0;    // MB
  std::string graphicsDeviceName;
  int graphicsMemorySize = 0;  // MB
  std::string graphicsDeviceType;
  std::string graphicsDeviceVendor;
  int maxTextureSize = 0;
  bool supportsComputeShaders = false;
};

class SystemInfo {
 public:
  static const SystemInfoData& Get();
  static void Set(SystemInfoData data);
  // Back to what the host reports.
  static void Reset();
};

}  // namespace engine
