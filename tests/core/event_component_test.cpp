/*
 * Checks the component that puts an event manager into the scene: how its object is set up, how a
 * frame update empties the queue and what calls do before it has woken. Arguments come from the
 * reference pool and go to Fire, which holds them until the next tick, or to FireNow, which runs
 * the handlers at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/collections/game_engine_exception.h"
#include "core/event/event_component.h"
#include "core/pool/reference_pool.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using GameEngine::EventComponent;
using GameEngine::GameEventArgs;
using GameEngine::IEventManager;

// The fixed id 11 ties these arguments to the Subscribe and Count calls below.
class PingArgs : public GameEventArgs {
 public:
  int32_t Id() const override { return 11; }
  void Clear() override {}
};

class EventComponentTest : public testing_support::EngineTest {};

TEST_F(EventComponentTest, GameEngineObjectCarriesOneComponentOnItsEventChild) {
  EventComponent* component = EventComponent::CreateGameEngineObject();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(engine::SceneObject::Find("/GameEngine/Event"), component->sceneObject());
  EXPECT_TRUE(engine::SceneObject::Find("/GameEngine")->surviveSceneLoad());
  // A second call returns the existing component; the child count of 1 confirms that nothing was
  // added.
  EXPECT_EQ(EventComponent::CreateGameEngineObject(), component);
  EXPECT_EQ(engine::SceneObject::Find("/GameEngine")->childCount(), 1);
  ASSERT_NE(component->eventManager(), nullptr);
  EXPECT_EQ(component->eventManager()->Priority(), 7);
}

TEST_F(EventComponentTest, QueuedEventsAreHandledByTheComponentsFrameUpdate) {
  EventComponent* component = EventComponent::CreateGameEngineObject();
  int handled = 0;
  engine::Object* seen = nullptr;
  // The address of handled serves as the handler's identity when handlers are compared.
  component->Subscribe(11, IEventManager::Handler(nullptr, &handled, [&](engine::Object* sender, GameEventArgs& e) {
    ++handled;
    seen = sender;
    EXPECT_EQ(e.Id(), 11);
  }));
  EXPECT_EQ(component->Count(11), 1);
  EXPECT_EQ(component->EventHandlerCount(), 1);
  component->Fire(component, GameEngine::ReferencePool::Acquire<PingArgs>());
  EXPECT_EQ(component->EventCount(), 1);
  EXPECT_EQ(handled, 0);
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(seen, component);
  EXPECT_EQ(component->EventCount(), 0);
  component->FireNow(nullptr, GameEngine::ReferencePool::Acquire<PingArgs>());
  EXPECT_EQ(handled, 2);
}

TEST_F(EventComponentTest, ComponentThatHasNotWokenHasNoManagerToForwardTo) {
  engine::SceneObject* holder = Make("holder");
  // Deactivated before the component is added, which keeps it from waking. Until SetActive(true)
  // wakes it there is no manager, and forwarding calls throw.
  holder->SetActive(false);
  EventComponent* component = holder->AddComponent<EventComponent>();
  EXPECT_EQ(component->eventManager(), nullptr);
  EXPECT_THROW(component->EventCount(), GameEngine::GameEngineException);
  engine::Engine::Tick(0.02f);  // its frame update does nothing
  holder->SetActive(true);
  EXPECT_EQ(component->EventCount(), 0);
}

}  // namespace
