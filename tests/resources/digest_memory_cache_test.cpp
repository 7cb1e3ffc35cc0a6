/*
 * Checks a process-wide cache that keeps a separate table for each value type, so one key can hold
 * an int and a string at once. The type of the default passed to GetValue selects the table that
 * is read. The tests also pin down how null strings behave and which warning a replaced value
 * logs.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "resources/digest/memory_cache.h"
#include "support/console_capture.h"

namespace {

// The cache is process-wide and never cleared: each test uses its own keys.

TEST(MemoryCache, TablesAreIndependentAndRemoveGoesInTableOrder) {
  MemoryCache::SetValue("mc.both", 7);
  MemoryCache::SetValue("mc.both", std::string("seven"));
  EXPECT_TRUE(MemoryCache::HasKey("mc.both"));
  EXPECT_EQ(MemoryCache::GetValue("mc.both", 0), 7);
  EXPECT_EQ(MemoryCache::GetValue("mc.both", MemoryCache::String("none")), "seven");
  // One call removes the key from one table only: the int goes first and the string stays, so a
  // key held twice needs two calls.
  MemoryCache::RemoveKey("mc.both");
  EXPECT_EQ(MemoryCache::GetValue("mc.both", 0), 0);
  EXPECT_TRUE(MemoryCache::HasKey("mc.both"));
  MemoryCache::RemoveKey("mc.both");
  EXPECT_FALSE(MemoryCache::HasKey("mc.both"));
  MemoryCache::RemoveKey("mc.both");  // removing a missing key does nothing

  MemoryCache::SetValue("mc.float", 1.5f);
  EXPECT_TRUE(MemoryCache::HasKey("mc.float"));
  EXPECT_EQ(MemoryCache::GetValue("mc.float", 0.0f), 1.5f);
  MemoryCache::RemoveKey("mc.float");
  EXPECT_FALSE(MemoryCache::HasKey("mc.float"));

  // A string literal converts to bool more readily than to a class type. The false read below
  // shows that the text went to the string table and not to the bool one.
  MemoryCache::SetValue("mc.text", "only string");
  EXPECT_TRUE(MemoryCache::HasKey("mc.text"));
  EXPECT_FALSE(MemoryCache::GetValue("mc.text", false));
}

TEST(MemoryCache, NullStringsAndObjects) {
  // A null string counts as a stored key, yet reading it gives the default, so HasKey and GetValue
  // answer differently.
  MemoryCache::SetValue("mc.null", MemoryCache::String());
  EXPECT_TRUE(MemoryCache::HasKey("mc.null"));
  EXPECT_EQ(MemoryCache::GetValue("mc.null", "fallback"), "fallback");
  EXPECT_EQ(MemoryCache::GetValue("mc.absent", MemoryCache::String()), std::nullopt);
  MemoryCache::SetValue("mc.obj", std::any(42L));
  // any_cast needs the exact stored type: 42L is a long, and asking for int would throw.
  EXPECT_EQ(std::any_cast<long>(MemoryCache::GetValue("mc.obj", std::any())), 42L);
  EXPECT_FALSE(MemoryCache::GetValue("mc.absent", std::any()).has_value());
}

TEST(MemoryCache, ReplacingWarnsWithTheOldValue) {
  testing_support::ConsoleCapture capture;
  MemoryCache::SetValue("mc.w", 1);
  EXPECT_EQ(capture.Entries().size(), 0u);
  MemoryCache::SetValue("mc.w", 2);
  EXPECT_EQ(MemoryCache::GetValue("mc.w", 0), 2);
  EXPECT_TRUE(capture.Contains(
      "[MemoryCache::SetValue.int] key mc.w aleady exists, old value is 1  the value will be reset with new value"));
  MemoryCache::SetValue("mc.wb", true);
  MemoryCache::SetValue("mc.wb", false);
  EXPECT_TRUE(capture.Contains("key mc.wb aleady exists, old value is True  "));
  MemoryCache::SetValue("mc.wf", 0.1f);
  MemoryCache::SetValue("mc.wf", 0.2f);
  // The old value is printed in its short form, 0.1, not with the extra digits of the nearest
  // float.
  EXPECT_TRUE(capture.Contains("key mc.wf aleady exists, old value is 0.1  "));
  capture.Clear();
  // The string form stays quiet while the old value is null.
  MemoryCache::SetValue("mc.ws", MemoryCache::String());
  // Replacing a null value does not warn, so the capture stays empty until "a" is replaced by "b".
  MemoryCache::SetValue("mc.ws", "a");
  EXPECT_EQ(capture.Entries().size(), 0u);
  MemoryCache::SetValue("mc.ws", "b");
  EXPECT_TRUE(capture.Contains("key mc.ws aleady exists, old value is a  "));
  EXPECT_EQ(MemoryCache::GetValue("mc.ws", ""), "b");
}

}  // namespace
