#include <gtest/gtest.h>

#include "core/config/env_helper.h"
#include "core/utility/utility.h"
#include "diagnostics/fps.h"
#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "support/device_fakes.h"
#include "support/engine_fixture.h"

namespace {

using engine::BatteryStatus;
using engine::NetworkReachability;

class FpsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    app = engine::SceneObject::Create("Application");
    EnvHelper::MainBehaviour = app->AddComponent<engine::Behaviour>();
  }
  void TearDown() override {
    Utility::RemoveAllMon();
    EnvHelper::MainBehaviour = nullptr;
    EngineTest::TearDown();
  }
  static void Advance(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(0.25f);
  }

  testing_support::DeviceFakes fakes;
  engine::SceneObject* app = nullptr;
};

TEST_F(FpsTest, ListensToTheThreeMonitorsOnlyWhileEnabled) {
  fakes.reach->now = NetworkReachability::ReachableViaLocalAreaNetwork;
  fakes.battery->now = {BatteryStatus::Discharging, 0.5f};
  Fps* fps = app->AddComponent<Fps>();
  EXPECT_EQ(fps->networkStatus(), "WIFI");
  EXPECT_EQ(fps->batteryStatus(), "Discharging");
  EXPECT_EQ(fps->batteryVal(), "50%");
  EXPECT_EQ(fakes.ping.started, 1);
  fakes.ping.done = true;
  fakes.ping.time = 12;
  Advance(2);
  EXPECT_EQ(fps->pingStatus(), "12 ms!");
  Advance(12);  // the next ping goes unanswered
  EXPECT_EQ(fps->pingStatus(), "timeout");

  fps->set_enabled(false);
  const int pings = fakes.ping.started, reads = fakes.reach->reads;
  fakes.reach->now = NetworkReachability::NotReachable;
  Advance(8);
  EXPECT_EQ(fakes.ping.started, pings) << "its ping pair was the last: the loop stopped";
  EXPECT_EQ(fakes.reach->reads, reads);
  EXPECT_EQ(fps->networkStatus(), "WIFI") << "texts keep their last values";

  fps->set_enabled(true);
  EXPECT_EQ(fps->networkStatus(), "无网");
  EXPECT_EQ(fps->batteryVal(), "50%") << "the battery did not change: no report";
}

TEST(FpsTexts, BatteryAndNetwork) {
  struct Case {
    BatteryStatus status;
    float level;
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {BatteryStatus::Discharging, 0.5f, "Discharging", "50%"},
      {BatteryStatus::Discharging, 0.99f, "Discharging", "99%"},
      {BatteryStatus::NotCharging, 0.0f, "NotCharging", "0%"},
      {BatteryStatus::Charging, 0.995f, "未在充电", "满电"},
      {BatteryStatus::Charging, 1.0f, "未在充电", "满电"},
      {BatteryStatus::Full, 1.0f, "Full", "满电"},
      {BatteryStatus::Unknown, -1.0f, "Unknown", "满电"},
      {BatteryStatus::Charging, 0.257f, "Charging", "25%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::string text, value;
    Fps::BatteryTexts(c.status, c.level, text, value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::NotReachable), "无网");
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::ReachableViaCarrierDataNetwork), "移动网络");
  EXPECT_EQ(Fps::NetworkText(NetworkReachability::ReachableViaLocalAreaNetwork), "WIFI");
}

}  // namespace
