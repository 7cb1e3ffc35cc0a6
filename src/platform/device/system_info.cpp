/*
 * Holds one record, filled from the host on first use; Set replaces it and Reset asks the host
 * again. Get hands out a reference to that same record, so one kept across either call shows the
 * new values.
 */
#include "platform/device/system_info.h"

#include <unistd.h>

#include <array>

namespace engine {
namespace {

SystemInfoData HostInfo() {
  SystemInfoData info;
  info.deviceModel = "Headless";
  // The last byte is held back from gethostname, so the zeroed array stays terminated even if the
  // name is cut.
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) == 0) info.deviceName = host.data();
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    info.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  info.graphicsDeviceName = "Recording Device";
  info.graphicsDeviceType = "Null";
  info.graphicsDeviceVendor = "None";
  info.maxTextureSize = 16384;
  return info;
}

SystemInfoData& Current() {
  static SystemInfoData info = HostInfo();
  return info;
}

}  // namespace

const SystemInfoData& SystemInfo::Get() { return Current(); }
void SystemInfo::Set(SystemInfoData data) { Current() = std::move(data); }
void SystemInfo::Reset() { Current() = HostInfo(); }

}  // namespace engine
