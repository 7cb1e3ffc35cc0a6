/*
 * Checks a bounded first-in, first-out queue and its Average helper at the edges: overflow, empty,
 * zero or negative capacity, and NaN input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/lifecycle/fixed_size_queue.h"
#include "support/console_capture.h"

using Kesh::Engine::Diagnostics::FixedSizeQueue;
using Kesh::Engine::Diagnostics::FixedSizeQueueExtensions::Average;

namespace {

TEST(FixedSizeQueue, FullQueueDropsTheOldest) {
  FixedSizeQueue<float> q(2);
  // With room for two, adding 3 pushes out 1, leaving 2 and 3 with a mean of 2.5. Peek then leaves
  // the 2 in place for Dequeue.
  for (float v : {1.0f, 2.0f, 3.0f}) q.Enqueue(v);
  EXPECT_EQ(q.Count(), 2);
  EXPECT_EQ(q.Capacity(), 2);
  EXPECT_EQ(std::vector<float>(q.begin(), q.end()), (std::vector<float>{2.0f, 3.0f}));
  EXPECT_FLOAT_EQ(Average(q), 2.5f);
  EXPECT_EQ(q.Peek(), 2.0f);
  EXPECT_EQ(q.Dequeue(), 2.0f);
  EXPECT_EQ(q.Dequeue(), 3.0f);
}

TEST(FixedSizeQueue, EmptyQueue) {
  testing_support::ConsoleCapture capture;
  FixedSizeQueue<float> q(3);
  EXPECT_EQ(Average(q), 0.0f);
  EXPECT_EQ(q.Dequeue(), 0.0f);
  // One error in total: Dequeue logs it and returns a default value, while Average of an empty
  // queue is a silent 0. Peek throws instead.
  EXPECT_EQ(capture.Count(engine::LogType::Error, "The queue is empty."), 1);
  EXPECT_THROW(q.Peek(), std::out_of_range);
}

TEST(FixedSizeQueue, CapacityZeroHoldsNothingAndNegativeIsRefused) {
  FixedSizeQueue<int> q(0);
  q.Enqueue(1);
  EXPECT_EQ(q.Count(), 0);
  EXPECT_THROW(FixedSizeQueue<int>(-1), std::invalid_argument);
}

TEST(FixedSizeQueue, AverageSumsInFloatOldestFirst) {
  FixedSizeQueue<float> q(3);
  for (float v : {25.0f, 28.0f, 33.0f}) q.Enqueue(v);
  EXPECT_FLOAT_EQ(Average(q), 86.0f / 3.0f);
  // Pushes out 25, leaving 28, 33 and NaN, and one NaN is enough to spoil the mean.
  q.Enqueue(std::nanf(""));
  EXPECT_TRUE(std::isnan(Average(q)));
}

}  // namespace
