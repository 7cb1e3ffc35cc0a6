// The base class library's seeded generator (Knuth's subtractive method, seed
// constant 161803398), bit for bit: seeded sequences are part of gameplay
// (patrol targets are a pure function of the seed the scripts give).
#pragma once

#include <cstdint>

namespace engine {

class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);

  // [0, 2^31 - 1).
  std::int32_t Next();
  // [0, max_value); 0 when max_value <= 0.
  std::int32_t Next(std::int32_t max_value);
  // [min_value, max_value); min_value when they are equal. Every call draws
  // one sample (two for ranges wider than 2^31 - 1), equal ends included, so
  // sequences stay in step with other clients. Throws std::invalid_argument
  // when min_value > max_value.
  std::int32_t Next(std::int32_t min_value, std::int32_t max_value);
  // [0, 1).
  double NextDouble();

 private:
  std::int32_t InternalSample();
  double Sample() { return InternalSample() * (1.0 / kMbig); }
  double SampleForLargeRange();

  static constexpr std::int32_t kMbig = 0x7FFFFFFF;
  std::int32_t seed_array_[56];
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace engine
