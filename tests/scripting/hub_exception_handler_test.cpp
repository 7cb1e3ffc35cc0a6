/*
 * Checks the lua_stackTrace property that AnalyticsExceptionHandler gives the exception tracker,
 * with and without a game Lua environment. UnRegisterTaException installs the property source; its
 * value is worked out when AutoTrackProperties is called, not at installation, so it follows the
 * environment's current state.
 */
#include <gtest/gtest.h>

#include "platform/sdk/analytics_exception_tracker.h"
#include "scripting/env/lua_env_util.h"
#include "scripting/hub/analytics_exception_handler.h"
#include "support/engine_fixture.h"

namespace {

using ThirdException::AnalyticsExceptionHandler;

class ExceptionHandler : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // The environment and the property source are static and would otherwise carry over into the
    // next test.
    LuaEnvUtil::Clear();
    engine::AnalyticsExceptionTracker::SetAutoTrackProperties(nullptr);
    EngineTest::TearDown();
  }
};

TEST_F(ExceptionHandler, WithoutTheGameEnvironmentThePropertySaysSo) {
  LuaEnvUtil::Clear();
  const std::map<std::string, std::string> want = {{"lua_stackTrace", "LuaEnvUtil.LuaEnv is NULL"}};
  EXPECT_EQ(AnalyticsExceptionHandler::GetLuaLogHandlerException(), want);
  EXPECT_TRUE(engine::AnalyticsExceptionTracker::AutoTrackProperties().empty());
  AnalyticsExceptionHandler::UnRegisterTaException();
  EXPECT_EQ(engine::AnalyticsExceptionTracker::AutoTrackProperties(), want);
}

TEST_F(ExceptionHandler, TheTrackerAsksForTheGameEnvironmentsTracebackWhenItTracks) {
  AnalyticsExceptionHandler::UnRegisterTaException();  // before the environment exists, as at wake
  LuaEnvUtil::Init();
  ASSERT_NE(LuaEnvUtil::LuaEnv(), nullptr);
  const auto properties = engine::AnalyticsExceptionTracker::AutoTrackProperties();
  ASSERT_EQ(properties.size(), 1u);
  // rfind with position 0 is a prefix test, since the frames after the heading are not fixed.
  EXPECT_EQ(properties.at("lua_stackTrace").rfind("stack traceback:", 0), 0u) << properties.at("lua_stackTrace");
  EXPECT_TRUE(LuaEnvUtil::LuaEnv()->GetGlobal<std::string>("tb").has_value()) << "the chunk leaves tb set";
}

}  // namespace
