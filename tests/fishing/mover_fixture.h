// Fish on paths for the mover tests: a root with its "FishView" child, path
// files put straight into a mover's cache, and a log of the events raised.
#pragma once

#include <string>
#include <vector>

#include "fishing/mover/fish_mover_base.h"
#include "fishing/path/fishing_data.h"
#include "platform/engine/engine.h"
#include "platform/ui/screen.h"
#include "platform/tween/tween_engine.h"
#include "support/engine_fixture.h"

namespace fishing_test {

// The constructor's defaults keep path tables short: {{10, 0, 0}} alone is a point lasting 1 s
// with no stay, velocity 1, no animation and unit scale.
struct PathPoint {
  PathPoint(glm::vec3 at, float duration = 1.0f, float stay = 0.0f, float velocity = 1.0f, std::string animation = {},
            glm::vec3 scale = glm::vec3(1.0f))
      : at(at), duration(duration), stay(stay), velocity(velocity), animation(std::move(animation)), scale(scale) {}
  glm::vec3 at;
  float duration = 1.0f;
  float stay = 0.0f;
  float velocity = 1.0f;
  std::string animation;
  glm::vec3 scale{1.0f};
};

template <class Record>
Record MakePath(const std::vector<PathPoint>& points) {
  Record r;
  r.ID = 9;
  r.Desc = "test";
  for (const PathPoint& p : points) {
    // The element type comes from the record's own Datas, so one template fills both FishingDatas
    // and Fishing3DDatas.
    typename decltype(r.Datas)::value_type d;
    d.WayPoint = p.at;
    d.Duration = p.duration;
    d.StaySec = p.stay;
    d.Velocity = p.velocity;
    d.AnimationName = p.animation;
    d.Scale = p.scale;
    r.Datas.push_back(d);
  }
  // Runs once all points are in, because the totals are summed from them.
  r.UpdateDuration();
  return r;
}

class MoverTest : public testing_support::EngineTest {
 protected:
  // Half the width over the height is 1, so waypoint coordinates stay as written.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(2, 1);
  }
  void TearDown() override {
    engine::TweenEngine::Clear();
    // The resolution is static state, so the 2 by 1 screen would otherwise carry over into later
    // tests.
    engine::Screen::SetResolution(1280, 720);
    EngineTest::TearDown();
  }

  engine::SceneObject* MakeFish(const std::string& name = "fish") {
    engine::SceneObject* root = Make(name);
    Make("FishView", root);
    return root;
  }

  // Logs the tag alone, or tag and parameter joined by a colon: OnAnim with "bite" becomes
  // "OnAnim:bite". The callbacks hold this fixture's pointer, and they take the place of callbacks
  // registered earlier under the same tags.
  void Listen(FishMoverBase* mover) {
    for (const char* tag : {"OnPlay", "OnComplete", "OnStayEnter", "OnStayExit", "OnAnim", "OnDestroy"}) {
      mover->RegisterEvent(tag, [this, tag](const std::string& param) {
        events.push_back(param.empty() ? std::string(tag) : std::string(tag) + ":" + param);
      });
    }
  }

  static void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::Engine::Tick(dt);
  }

  // Compares whole entries, so Count("OnAnim") does not find "OnAnim:bite".
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }

  std::vector<std::string> events;
};

}  // namespace fishing_test
