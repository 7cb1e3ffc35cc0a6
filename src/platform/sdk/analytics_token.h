// The analytics SDK's project token: what the SDK needs to report for one
// project. Mode: normal 0, debug 1, debug-only 2. Time zone: local 0, UTC 1,
// Asia/Shanghai 2, Asia/Tokyo 3, America/Los Angeles 4, America/New York 5,
// other 100.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AnalyticsToken {
  std::string appId;
  std::string serverUrl;
  int32_t mode = 0;
  int32_t timeZone = 0;
};

}  // namespace engine
