#include "platform/math/random.h"

#include <algorithm>
#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

std::int32_t Random::Range(std::int32_t min, std::int32_t max_exclusive) {
  if (min >= max_exclusive) return min;
  return std::uniform_int_distribution<std::int32_t>(min, max_exclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // A closed interval: the top value is reachable, as a uniform draw over
  // [0, 1] scaled onto the range.
  const float t = std::generate_canonical<float, 24>(Generator()) * (1.0f + 1.0f / (1 << 24));
  return std::min(max, min + (max - min) * t);
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace engine
