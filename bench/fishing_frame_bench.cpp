// One frame of a fishing scene: 100, 1,000 or 10,000 fish carried along
// their paths by the tween engine and 100 bullets bouncing in the fish world,
// each casting its box against the fish colliders. The plain baseline moves
// as many points along straight lines and tests each bullet's box against
// every fish by hand. Each case reports heap calls per frame (malloc, free,
// operator new and the Lua allocator alike), which must be 0 once warm, and
// its time per fish, which must stay flat as the fish grow: the fish rows
// past the screen are never near a bullet. The tear-down case times
// destroying the whole scene, again per fish.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "allocation_measure.h"
#include "fishing/bullet/fishing_normal_bullet.h"
#include "fishing/mover/fishing_runtime.h"
#include "fishing/registry/fish_man.h"
#include "fishing/registry/fish_status_control.h"
#include "fishing/registry/game_man.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"
#include "ratio_reporter.h"

namespace {

constexpr int kBullets = 100;
constexpr int kFishLayer = 3;
constexpr float kDt = 0.01f;
// Bullets retire after 30 s of flight; they are fired again well before.
constexpr int kRefireFrames = 2000;
constexpr int kWarmFrames = 1000;

// Seconds per fish of one iteration, printed next to the time.
void PerFish(benchmark::State& state, int fish) {
  state.counters["per_fish"] = benchmark::Counter(static_cast<double>(fish),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// Where fish `i` starts and how its path runs: across the world and back,
// long enough that no fish completes while measuring.
glm::vec3 FishStart(int i) {
  return {-8.0f + static_cast<float>(i % 25) * 0.65f, -4.5f + static_cast<float>(i / 25) * 0.45f, 0.0f};
}
constexpr glm::vec3 kFishStep{0.5f, 0.2f, 0.0f};
constexpr float kLegSeconds = 1000.0f;

UnusedInScript::FishingDatas Path() {
  UnusedInScript::FishingDatas path;
  path.ID = 1;
  for (const glm::vec3 at : {glm::vec3(0.0f), kFishStep * 4.0f, kFishStep * -4.0f, glm::vec3(0.0f)}) {
    UnusedInScript::FishingData point;
    point.WayPoint = at;
    point.Duration = kLegSeconds;
    path.Datas.push_back(point);
  }
  path.UpdateDuration();
  return path;
}

void BuildWorld() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(200, 100);
  engine::SceneObject* cam = engine::SceneObject::Create("FishCamera");
  cam->transform()->set_position({0.0f, 0.0f, -10.0f});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  GameMan::Instance()->SetCameraInfo(camera, nullptr, nullptr, 0, 1 << kFishLayer, 10000);
  GameMan::Instance()->InitBulletWorldPos();
  FishMan::Instance()->ClearFishInfo();
  FishingRuntime::DictFishingDatas["bench.bytes"] = Path();
}

void MakeFish(int count) {
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* root = engine::SceneObject::Create("fish");
    root->transform()->set_position(FishStart(i));
    engine::SceneObject::Create("FishView")->transform()->SetParent(root->transform(), false);
    engine::SceneObject* body = engine::SceneObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    body->set_layer(kFishLayer);
    body->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.4f);
    auto* fish = root->AddComponent<FishStatusControl>();
    fish->SetCamera(GameMan::Instance()->cameraFish.Get(), false);
    fish->SetCollider(false, true, false);
    fish->SetColliderName(i + 1);
    FishMan::Instance()->AddFishInfo(i + 1, fish);
    FishPathOptions options;
    options.offset = FishStart(i);
    FishingRuntime::Create(root, "bench.bytes", options)->SetDuration(0.0f);
  }
}

std::vector<FishingNormalBullet*> MakeBullets() {
  std::vector<FishingNormalBullet*> bullets;
  for (int i = 0; i < kBullets; ++i) {
    engine::SceneObject* o = engine::SceneObject::Create("bullet");
    engine::SceneObject* box = engine::SceneObject::Create("box");
    box->transform()->SetParent(o->transform(), false);
    box->transform()->set_localScale(glm::vec3(0.2f));
    box->AddComponent<engine::BoxCollider>()->set_enabled(false);
    o->transform()->set_position({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 0.8f - 4.0f, 0});
    bullets.push_back(o->AddComponent<FishingNormalBullet>());
  }
  return bullets;
}

// Casting every frame (trigger 3), bouncing at a per-bullet angle.
void Fire(const std::vector<FishingNormalBullet*>& bullets) {
  for (size_t i = 0; i < bullets.size(); ++i) {
    const float angle = static_cast<float>(i) * 37.0f;
    bullets[i]->InitData(4.0f, 0, 0, angle, 0, 0, 3, 0, false, 0, 0, true, 3, glm::vec3(0.0f));
    bullets[i]->SetSpeedByAngle(angle);
    bullets[i]->Fly();
  }
}

void TearDown() {
  GameMan::Destroy();
  FishMan::Destroy();
  FishingRuntime::DictFishingDatas.clear();
  engine::Engine::Reset();
}

// Warm frames first: the bullets' hit lists keep their storage, which grows
// until it holds the most fish one box has met.
void BM_FishingFrame(benchmark::State& state) {
  const int fish = static_cast<int>(state.range(0));
  BuildWorld();
  MakeFish(fish);
  const std::vector<FishingNormalBullet*> bullets = MakeBullets();
  Fire(bullets);
  int frame = 0;
  nox_bench::MeasureAllocations(state, [&] {
    if (++frame % kRefireFrames == 0) Fire(bullets);
    engine::Engine::Tick(kDt);
  }, kWarmFrames);
  PerFish(state, fish);
  TearDown();
}
BENCHMARK(BM_FishingFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroying a scene of `fish` fish with their colliders and the bullets.
void BM_FishingTearDown(benchmark::State& state) {
  const int fish = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    BuildWorld();
    MakeFish(fish);
    MakeBullets();
    engine::Engine::Tick(kDt);
    state.ResumeTiming();
    TearDown();
  }
  PerFish(state, fish);
}
BENCHMARK(BM_FishingTearDown)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same amount of movement and overlap testing with nothing in between.
void BM_FishingFrame_plain(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<glm::vec3> fish(static_cast<size_t>(count));
  std::vector<glm::vec3> bullets(kBullets);
  std::vector<glm::vec3> velocity(kBullets);
  std::vector<int> ids;
  ids.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) fish[static_cast<size_t>(i)] = FishStart(i);
  for (int i = 0; i < kBullets; ++i) {
    const float a = glm::radians(static_cast<float>(i) * 37.0f);
    bullets[static_cast<size_t>(i)] = {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 0.8f - 4.0f, 0};
    velocity[static_cast<size_t>(i)] = {std::cos(a) * 4.0f, std::sin(a) * 4.0f, 0.0f};
  }
  const glm::vec3 fishVelocity = kFishStep * 4.0f / kLegSeconds;
  nox_bench::MeasureAllocations(state, [&] {
    for (glm::vec3& f : fish) f += fishVelocity * kDt;
    for (size_t b = 0; b < bullets.size(); ++b) {
      glm::vec3& p = bullets[b];
      p += velocity[b] * kDt;
      if (std::abs(p.x) > 10.0f) velocity[b].x = -velocity[b].x;
      if (std::abs(p.y) > 5.0f) velocity[b].y = -velocity[b].y;
      ids.clear();
      for (size_t f = 0; f < fish.size(); ++f) {
        const glm::vec3 d = glm::abs(fish[f] - p);
        if (d.x < 0.3f && d.y < 0.3f) ids.push_back(static_cast<int>(f) + 1);
      }
      benchmark::DoNotOptimize(ids.data());
    }
  }, kWarmFrames);
  PerFish(state, count);
}
BENCHMARK(BM_FishingFrame_plain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return nox_bench::RunWithRatios(argc, argv,
                                  {{"BM_FishingFrame/100", "BM_FishingFrame_plain/100"},
                                   {"BM_FishingFrame/1000", "BM_FishingFrame_plain/1000"},
                                   {"BM_FishingFrame/10000", "BM_FishingFrame_plain/10000"},
                                   {"BM_FishingFrame/1000.per_fish", "BM_FishingFrame/100.per_fish"},
                                   {"BM_FishingFrame/10000.per_fish", "BM_FishingFrame/100.per_fish"},
                                   {"BM_FishingTearDown/10000/iterations:3.per_fish", "BM_FishingTearDown/1000/iterations:3.per_fish"}});
}
