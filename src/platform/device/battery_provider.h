// Battery state as the platform reports it, and the Linux reader of it.
#pragma once

#include <filesystem>

namespace engine {

// Values as the platform numbers them (scripts see the numbers).
enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

struct BatteryReading {
  BatteryStatus status = BatteryStatus::Unknown;
  float level = -1.0f;  // 0..1; below 0 when the platform cannot tell
};

class BatteryProvider {
 public:
  virtual ~BatteryProvider() = default;
  virtual BatteryReading Read() = 0;
};

// Reads the first supply of type "Battery" under the power-supply class folder
// ("status" and "capacity"); a machine without one reads unknown at level -1.
class SysfsBatteryProvider final : public BatteryProvider {
 public:
  explicit SysfsBatteryProvider(std::filesystem::path root = "/sys/class/power_supply");
  BatteryReading Read() override;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
