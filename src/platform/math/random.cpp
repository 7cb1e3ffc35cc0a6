#include "platform/math/random.h"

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

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace engine
