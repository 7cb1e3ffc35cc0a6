// The engine's global random generator (main thread only). Seeded from the
// system at start; InitState makes a run repeatable.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // [min, max_exclusive); min when the range is empty.
  static std::int32_t Range(std::int32_t min, std::int32_t max_exclusive);
  // [min, max], both ends included; min when max is below it.
  static float Range(float min, float max);
  static void InitState(std::uint32_t seed);
};

}  // namespace engine
