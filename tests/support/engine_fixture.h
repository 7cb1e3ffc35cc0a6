// A test fixture that starts and ends every test with a blank engine world
// (no objects, time at zero, nothing queued).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  // A new object, under `parent` (keeping its local values) when given.
  static engine::SceneObject* Make(std::string name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(std::move(name));
    if (parent) o->transform()->SetParent(parent->transform(), false);
    return o;
  }
};

}  // namespace testing_support
