/*
 * Pins the seeded generator to fixed sequences and checks its range rules, then does the same for
 * the engine's global Random. Repeatability is tested by drawing from two equally seeded
 * generators in step, or by resetting the global state and replaying. The number and order of
 * draws therefore matter: one draw more on either side shifts all that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/math/random.h"
#include "platform/math/seeded_random.h"

namespace {

using engine::SeededRandom;

TEST(SeededRandom, PublishedSequences) {
  const std::pair<std::int32_t, std::vector<std::int32_t>> cases[] = {
      {0, {1559595546, 1755192844, 1649316166}},
      {1, {534011718, 237820880, 1002897798}},
  };
  for (const auto& [seed, expected] : cases) {
    SeededRandom random(seed);
    for (const std::int32_t value : expected) EXPECT_EQ(random.Next(), value) << seed;
  }
  SeededRandom ranged(1);
  // These match the first two samples for seed 1 scaled to 100: 534011718 / 2147483647 is about
  // 0.2487 and 237820880 / 2147483647 about 0.1107.
  EXPECT_EQ(ranged.Next(0, 100), 24);
  EXPECT_EQ(ranged.Next(0, 100), 11);
}

TEST(SeededRandom, SameSeedSameSequenceAndRangesHold) {
  for (const std::int32_t seed : {-7, 42, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SeededRandom a(seed);
    SeededRandom b(seed);
    for (int i = 0; i < 1000; ++i) {
      const std::int32_t ranged = a.Next(-5, 5);
      EXPECT_EQ(ranged, b.Next(-5, 5));
      EXPECT_GE(ranged, -5);
      EXPECT_LT(ranged, 5);
      const double d = a.NextDouble();
      EXPECT_EQ(d, b.NextDouble());
      EXPECT_GE(d, 0.0);
      EXPECT_LT(d, 1.0);
      // The width of this range is 2^32 - 1, more than an int32 can hold.
      const std::int32_t wide = a.Next(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
      EXPECT_EQ(wide, b.Next(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
      EXPECT_LT(wide, std::numeric_limits<std::int32_t>::max());
    }
  }
  SeededRandom r(3);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-4), 0);
}

// An empty range still draws its sample (peers with the reference generator
// stay in step); a reversed range is refused and draws nothing.
TEST(SeededRandom, EqualEndsDrawAndReversedEndsAreRefused) {
  SeededRandom reference(3);
  reference.Next();
  const std::int32_t second = reference.Next();

  SeededRandom r(3);
  EXPECT_EQ(r.Next(9, 9), 9);
  EXPECT_THROW(r.Next(9, 2), std::invalid_argument);
  // The empty range used up the first sample and the refused one none, so the second is next.
  EXPECT_EQ(r.Next(), second);
}

TEST(EngineRandom, RangeIsHalfOpenAndRepeatable) {
  engine::Random::InitState(99);
  std::vector<std::int32_t> first;
  for (int i = 0; i < 500; ++i) {
    const std::int32_t v = engine::Random::Range(1, 15);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 14);
    first.push_back(v);
  }
  engine::Random::InitState(99);
  for (const std::int32_t v : first) EXPECT_EQ(engine::Random::Range(1, 15), v);
  EXPECT_EQ(engine::Random::Range(4, 4), 4);
}

}  // namespace
