/*
 * Reads the battery's charge and state from a directory laid out like Linux's sysfs power
 * supplies, one subdirectory per supply with small text files inside. Each call scans afresh and
 * reports the first supply whose type is a battery; nothing is cached.
 */
#include "platform/device/battery_provider.h"

#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

// A file that is missing or cannot be read gives an empty string, which callers treat as no match,
// an unknown status or no level.
std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

BatteryStatus StatusOf(const std::string& text) {
  if (text == "Charging") return BatteryStatus::Charging;
  if (text == "Discharging") return BatteryStatus::Discharging;
  if (text == "Not charging") return BatteryStatus::NotCharging;
  if (text == "Full") return BatteryStatus::Full;
  return BatteryStatus::Unknown;
}

}  // namespace

SysfsBatteryProvider::SysfsBatteryProvider(std::filesystem::path root) : root_(std::move(root)) {}

BatteryReading SysfsBatteryProvider::Read() {
  std::error_code ec;
  std::filesystem::directory_iterator it(root_, ec);
  // A root that cannot be opened gives the default reading, as does one without a battery.
  if (ec) return {};
  for (const auto& entry : it) {
    if (FirstLine(entry.path() / "type") != "Battery") continue;
    BatteryReading reading;
    reading.status = StatusOf(FirstLine(entry.path() / "status"));
    const std::string capacity = FirstLine(entry.path() / "capacity");
    int percent = 0;
    auto [end, err] = std::from_chars(capacity.data(), capacity.data() + capacity.size(), percent);
    // The whole text must be a number from 0 to 100: "85" gives 0.85, while "85%", "-1" and an
    // empty line leave the level at its default.
    if (err == std::errc() && end == capacity.data() + capacity.size() && percent >= 0 && percent <= 100)
      reading.level = static_cast<float>(percent) / 100.0f;
    return reading;
  }
  return {};
}

}  // namespace engine
