/*
 * Checks that an id carries the current time in milliseconds in its high bits and a small number
 * in its low bits, both as an integer and as hex text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/crypto/id_worker.h"

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(IdWorker, TimeInTheHighBitsAndOneToFourteenInTheLow) {
  for (int i = 0; i < 300; ++i) {
    // The clock is read on both sides of the call, so the time inside the id must lie between the
    // two readings.
    const std::int64_t before = NowMs();
    const std::int64_t id = IdWorker::NextId();
    const std::int64_t after = NowMs();
    const std::int64_t low = id & IdWorker::maxSeq;
    EXPECT_GE(low, 1);
    EXPECT_LE(low, 14);
    EXPECT_GE(id >> IdWorker::sequenceBits, before);
    EXPECT_LE(id >> IdWorker::sequenceBits, after);
  }
}

// With four low bits, the last hex digit is the low part, so 1 to 14 shows as 1 to e. Time 1000
// with low part 5 would be 16005, or "3e85". There is no zero padding in front.
TEST(IdWorker, IdStringIsLowerHexWhoseLastDigitIsNeverZeroOrF) {
  for (int i = 0; i < 300; ++i) {
    const std::string text = IdWorker::IdString();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
    EXPECT_NE(text.front(), '0');
    EXPECT_NE(text.back(), '0');
    EXPECT_NE(text.back(), 'f');
    EXPECT_LE(std::stoll(text, nullptr, 16) >> IdWorker::sequenceBits, NowMs());
  }
}

}  // namespace
