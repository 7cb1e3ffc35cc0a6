/*
 * Checks that messages sent through JavaMessages::Send wait until Engine::Tick and are then
 * delivered, on the main thread, to a component of the scene object with the given name. Receiver
 * records what reaches it, so the tests can compare order and number. Messages nobody takes end as
 * warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/java/java_messages.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"

namespace {

using engine::java::JavaMessages;

class Receiver : public engine::Behaviour, public engine::java::JavaMessageTarget {
 public:
  bool ReceiveJavaMessage(std::string_view method, const std::string& message) override {
    // Answering false reports the method as unknown, which leads to the warning that nothing on
    // the object receives it.
    if (method != "Listen") return false;
    seen.push_back(message);
    // Once false this stays false, so a single delivery on another thread is enough to fail the
    // final check.
    on_main = on_main && engine::MainThreadDispatcher::IsMainThread();
    return true;
  }
  std::vector<std::string> seen;
  bool on_main = true;
};

using JavaMessagesTest = testing_support::EngineTest;

TEST_F(JavaMessagesTest, DeliveredOnTheFrameInTheOrderSent) {
  auto* app = engine::SceneObject::Create("Application");
  auto* r = app->AddComponent<Receiver>();
  JavaMessages::Send("Application", "Listen", "a");
  JavaMessages::Send("Application", "Listen", "b");
  EXPECT_TRUE(r->seen.empty());
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(r->seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(JavaMessagesTest, MissingObjectsAndMethodsAreLoggedAndDropped) {
  auto* app = engine::SceneObject::Create("Application");
  auto* r = app->AddComponent<Receiver>();
  testing_support::ConsoleCapture capture;
  JavaMessages::Send("Nobody", "Listen", "x");
  JavaMessages::Send("Application", "Other", "y");
  engine::Engine::Tick(0.016f);
  EXPECT_TRUE(r->seen.empty());
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "no active object named 'Nobody'"), 1);
  EXPECT_EQ(capture.Count(engine::LogType::Warning, "nothing on 'Application' receives it"), 1);
}

TEST_F(JavaMessagesTest, SendingFromJavaThreadsLosesNothingAndDeliversOnTheMainThread) {
  engine::MainThreadDispatcher::Initialize();
  auto* r = engine::SceneObject::Create("Application")->AddComponent<Receiver>();
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([] {
      for (int i = 0; i < 250; ++i) JavaMessages::Send("Application", "Listen", std::to_string(i));
    });
  // All senders finish before the tick, so 4 times 250 messages are waiting and one tick must
  // deliver all 1000. Order between threads is not checked.
  for (auto& t : senders) t.join();
  engine::Engine::Tick(0.016f);
  EXPECT_EQ(r->seen.size(), 1000u);
  EXPECT_TRUE(r->on_main);
}

}  // namespace
