// The shooting world for the registry and bullet tests: an orthographic
// fish camera over a 200 x 100 screen (world x -10..10, y -5..5), fish made
// of named box colliders on layer 3, and bullets with a small hit box.
#pragma once

#include <string>
#include <vector>

#include "fishing/bullet/fishing_normal_bullet.h"
#include "fishing/registry/fish_man.h"
#include "fishing/registry/fish_status_control.h"
#include "fishing/registry/game_man.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"
#include "support/engine_fixture.h"

namespace fishing_test {

constexpr int kFishLayer = 3;

class ShotTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(200, 100);
    GameMan::Destroy();
    FishMan::Destroy();
    engine::SceneObject* cam = Make("FishCamera");
    cam->transform()->set_position({0.0f, 0.0f, -10.0f});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    GameMan::Instance()->SetCameraInfo(camera, nullptr, nullptr, 0, 2056, 10000);
    FishMan::Instance()->ClearFishInfo();
  }
  void TearDown() override {
    GameMan::Destroy();
    FishMan::Destroy();
    engine::Screen::SetResolution(1280, 720);
    EngineTest::TearDown();
  }

  // A fish root with one unit box collider per (name, position); sorted,
  // named with `id` and registered unless asked otherwise.
  FishStatusControl* MakeFish(int id, const std::vector<std::pair<std::string, glm::vec3>>& parts,
                              bool registered = true) {
    engine::SceneObject* root = Make("fish");
    for (const auto& [name, at] : parts) {
      engine::SceneObject* part = Make(name, root);
      part->transform()->set_localPosition(at);
      part->set_layer(kFishLayer);
      part->AddComponent<engine::BoxCollider>();
    }
    auto* fish = root->AddComponent<FishStatusControl>();
    fish->SetCamera(camera, false);
    fish->SetCollider(false, true, false);
    fish->SetColliderName(id);
    if (registered) FishMan::Instance()->AddFishInfo(id, fish);
    return fish;
  }
  FishStatusControl* MakeFishAt(int id, glm::vec3 at) { return MakeFish(id, {{"Body", at}}); }

  // A bullet with a 0.2 unit hit box, at `at`.
  template <class Bullet>
  Bullet* MakeBullet(glm::vec3 at) {
    engine::SceneObject* o = Make("bullet");
    engine::SceneObject* box = Make("box", o);
    box->transform()->set_localScale(glm::vec3(0.2f));
    box->AddComponent<engine::BoxCollider>()->set_enabled(false);
    o->transform()->set_position(at);
    auto* b = o->AddComponent<Bullet>();
    b->RegisterLuaHitCallBack([this](const std::vector<int>& ids) { hitLists.push_back(ids); });
    b->RegisterNetCallBack([this](float, const glm::vec3& p) { nets.push_back(p); });
    b->RegisterReqDeleteBulletCallBack([this](int code) { recycles.push_back(code); });
    return b;
  }

  // Counts the script hits of `fish`.
  void CountHits(FishStatusControl* fish, int& count) {
    fish->RegisterLuaHitCallBack([&count] { ++count; });
  }

  static void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }

  engine::Camera* camera = nullptr;
  std::vector<std::vector<int>> hitLists;
  std::vector<glm::vec3> nets;
  std::vector<int> recycles;
};

}  // namespace fishing_test
