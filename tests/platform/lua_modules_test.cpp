/*
 * Runs modules.lua in a prepared environment, then checks that a marker set on one environment's
 * rapidjson table is not visible from a second environment.
 */
#include <gtest/gtest.h>

#include "lua_test_types.h"

namespace {

TEST(LuaModules, JsonMd5AndSocketLoadFromAScript) {
  auto env = lua_test::MakeEnv();
  EXPECT_EQ(lua_test::RunScript(*env, "modules.lua"), "");
}

TEST(LuaModules, EveryEnvironmentGetsItsOwnModules) {
  auto first = lua_test::MakeEnv();
  auto second = lua_test::MakeEnv();
  ASSERT_TRUE(first->DoString("require('rapidjson').marker = true"));
  EXPECT_FALSE(second->DoString("return require('rapidjson').marker")->at(0).AsBool());
}

}  // namespace
