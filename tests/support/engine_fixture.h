// A test fixture that starts and ends every test with a blank engine world
// (no objects, time at zero, nothing queued).
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace testing_support
