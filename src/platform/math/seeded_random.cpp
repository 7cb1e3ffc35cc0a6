/*
 * Draws a repeatable sequence from a seed by subtracting entries of a 55-slot ring. The
 * constructor fills and stirs the ring; InternalSample then overwrites one slot per draw, so the
 * order of calls decides what each caller gets.
 */
#include "platform/math/seeded_random.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr std::int32_t kSeed = 161803398;

// The generator's arithmetic wraps on 32 bits (the published algorithm relies
// on it for large seeds); signed overflow is undefined in C++, so subtract unsigned.
std::int32_t WrappingSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  // The absolute value of the lowest int32 does not fit, so kMbig stands in. Seeds 5 and -5 give
  // the same sequence.
  const std::int32_t subtraction = seed == std::numeric_limits<std::int32_t>::min() ? kMbig : std::abs(seed);
  std::int32_t mj = kSeed - subtraction;
  seed_array_[0] = 0;
  seed_array_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on reach each of the slots 1 to 54
    // once.
    const int ii = (21 * i) % 55;
    seed_array_[ii] = mk;
    mk = WrappingSub(mj, mk);
    if (mk < 0) mk += kMbig;
    mj = seed_array_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      seed_array_[i] = WrappingSub(seed_array_[i], seed_array_[1 + (i + 30) % 55]);
      if (seed_array_[i] < 0) seed_array_[i] += kMbig;
    }
  }
}

std::int32_t SeededRandom::InternalSample() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t value = WrappingSub(seed_array_[inext_], seed_array_[inextp_]);
  // A result of kMbig would make Sample reach 1.
  if (value == kMbig) --value;
  if (value < 0) value += kMbig;
  seed_array_[inext_] = value;
  return value;
}

double SeededRandom::SampleForLargeRange() {
  std::int32_t result = InternalSample();
  // The second draw only decides the sign.
  if (InternalSample() % 2 == 0) result = -result;
  double d = result;
  // Shifts -(kMbig - 1)..(kMbig - 1) to 0..4294967292; dividing by 4294967293 keeps the result
  // below 1.
  d += kMbig - 1;
  d /= 2.0 * static_cast<std::uint32_t>(kMbig) - 1;
  return d;
}

std::int32_t SeededRandom::Next() { return InternalSample(); }

std::int32_t SeededRandom::Next(std::int32_t max_value) {
  // Returns without drawing, so the sequence does not advance here.
  if (max_value <= 0) return 0;
  return static_cast<std::int32_t>(Sample() * max_value);
}

std::int32_t SeededRandom::Next(std::int32_t min_value, std::int32_t max_value) {
  if (min_value > max_value) {
    throw std::invalid_argument("SeededRandom.Next: minValue (" + std::to_string(min_value) +
                                ") is greater than maxValue (" + std::to_string(max_value) + ")");
  }
  // The full int32 span is 4294967295, which needs 64 bits.
  const long long range = static_cast<long long>(max_value) - min_value;
  if (range <= kMbig) return static_cast<std::int32_t>(Sample() * static_cast<double>(range)) + min_value;
  return static_cast<std::int32_t>(static_cast<long long>(SampleForLargeRange() * static_cast<double>(range)) + min_value);
}

double SeededRandom::NextDouble() { return Sample(); }

}  // namespace engine
