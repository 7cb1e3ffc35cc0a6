/*
 * Contrasts two component singletons when a second copy appears. With SingletonComponentBase the
 * newcomer's whole scene object is removed, whereas ComponentSingleton lets the copy live and
 * keeps answering with the first. Instance() on the latter searches the scene before it creates an
 * object of its own.
 */
#include <gtest/gtest.h>

#include "core/singleton/component_singleton.h"
#include "core/singleton/singleton_component_base.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "support/engine_fixture.h"

namespace {

class Audio : public SingletonComponentBase<Audio> {};

class Pool : public Nox::ComponentSingleton<Pool> {
 public:
  // Static counters carry over from test to test, so a test that reads them has to zero them
  // first.
  static inline int creates = 0;
  static inline int quits = 0;

 protected:
  void OnCreate() override { ++creates; }
  void OnAppQuit() override { ++quits; }
};

using ComponentSingletonTest = testing_support::EngineTest;

TEST_F(ComponentSingletonTest, ASecondBaseComponentTakesItsWholeObject) {
  engine::SceneObject* first = engine::SceneObject::Create("first");
  Audio* audio = first->AddComponent<Audio>();
  EXPECT_EQ(Audio::Instance(), audio);
  EXPECT_TRUE(first->surviveSceneLoad());

  engine::SceneObject* second = engine::SceneObject::Create("second");
  second->AddComponent<Pool>();
  second->AddComponent<Audio>();
  // The check for the removed object comes after a full frame has passed.
  engine::Engine::Tick(0.1f);
  EXPECT_EQ(engine::SceneObject::Find("second"), nullptr) << "other components go with it";
  EXPECT_EQ(Audio::Instance(), audio);
}

TEST_F(ComponentSingletonTest, FoundOrMadeOnDemandWithItsHooks) {
  Pool::creates = 0;
  Pool::quits = 0;
  Pool* pool = Pool::Instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->sceneObject()->name(), "_Pool");
  EXPECT_EQ(Pool::creates, 1);
  EXPECT_EQ(Pool::Instance(), pool);
  EXPECT_EQ(Pool::creates, 1);

  engine::SceneObject* other = engine::SceneObject::Create("other");
  other->AddComponent<Pool>();
  EXPECT_EQ(Pool::creates, 2) << "a later component wakes the first instance's hook again";
  engine::Engine::Tick(0.1f);
  EXPECT_NE(other->GetComponent<Pool>(), nullptr) << "and is not removed";
  EXPECT_EQ(Pool::Instance(), pool);

  engine::Engine::SendApplicationQuit();
  // Two Pool components are alive at this point, so one quit raises the count twice.
  EXPECT_EQ(Pool::quits, 2);
  // After the quit the instance is searched anew: an existing one is found.
  Pool* again = Pool::Instance();
  // Either component is a valid answer, since the test does not fix the order of the search.
  EXPECT_TRUE(again == pool || again == other->GetComponent<Pool>());
}

TEST_F(ComponentSingletonTest, ALiveComponentInTheSceneIsFoundBeforeOneIsMade) {
  engine::SceneObject* holder = engine::SceneObject::Create("holder");
  Pool* placed = holder->AddComponent<Pool>();
  // Instance() adopts the component already placed, so no "_Pool" object appears.
  EXPECT_EQ(Pool::Instance(), placed);
  EXPECT_EQ(engine::SceneObject::Find("_Pool"), nullptr);
}

}  // namespace
