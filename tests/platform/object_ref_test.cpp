/*
 * Checks that an engine::Handle answers null once its object is freed, even after a new object
 * takes the same slot, and that the live-object count returns to its starting value after 10,000
 * objects come and go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/object/object.h"

namespace {

struct Thing : engine::Object {};

TEST(ObjectRef, ReadsNullOnceFreedAndSlotReuseDoesNotRevive) {
  auto first = std::make_unique<Thing>();
  engine::Handle<Thing> handle(first.get());
  ASSERT_EQ(handle.Get(), first.get());
  const int32_t id = first->GetInstanceID();

  first.reset();
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);

  // The freed slot is reused by the next object; the old handle stays null.
  auto second = std::make_unique<Thing>();
  EXPECT_EQ(second->Ref().slot, handle.ref().slot);
  EXPECT_FALSE(handle);
  // The two objects share a slot number, so the instance id is what tells them apart.
  EXPECT_NE(second->GetInstanceID(), id);
}

TEST(ObjectRef, DefaultAndManyObjects) {
  engine::Handle<Thing> none;
  EXPECT_FALSE(none);
  // The count is compared as a difference, because other objects may already be alive.
  const std::size_t before = engine::LiveObjectCount();
  std::vector<std::unique_ptr<Thing>> many;
  for (int i = 0; i < 10000; ++i) many.push_back(std::make_unique<Thing>());  // crosses chunk borders
  EXPECT_EQ(engine::LiveObjectCount(), before + 10000);
  for (auto& t : many) EXPECT_EQ(engine::Handle<Thing>(t.get()).Get(), t.get());
  many.clear();
  EXPECT_EQ(engine::LiveObjectCount(), before);
}

}  // namespace
