/*
 * Puts a fish on a 3D path or on a seeded patrol. Create stores the seed and age on the mover and
 * then runs the shared build, where BeforePath chooses the mode. For a patrol, SyncFishing replays
 * the time already elapsed, and from then on Fishing walks, waits and draws the next target on
 * each Update. Both draw through SetNewRandomTarget on one generator, so the number of targets
 * drawn so far decides what comes next.
 */
#include "fishing/mover/fishing_3d_runtime.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/config/env_helper.h"
#include "platform/engine/time.h"
#include "platform/math/rotation.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/tween/tween_sequence.h"

using UnusedInScript::Fishing3DDatas;

void Fishing3DRuntime::RegisterType() {
  NOX_COMPONENT(Fishing3DRuntime, "Fishing3DRuntime", FishMoverBase)
      .Field("rotateSpeed", &Fishing3DRuntime::rotateSpeed)
      .Field("patrolRange", &Fishing3DRuntime::patrolRange);
}

std::map<std::string, Fishing3DDatas> Fishing3DRuntime::DictFishing3DDatas;

namespace {

// Truncation towards zero into a 32-bit integer, as a cast does.
int32_t T(float v) { return static_cast<int32_t>(v); }

}  // namespace

Fishing3DRuntime* Fishing3DRuntime::Create(engine::SceneObject* root, const std::string& fileName,
                                           const FishPathOptions& options, int32_t seedValue, float timeInLineMs) {
  std::string game = EnvHelper::GetGameName();
  if (game.empty()) game = kDefaultGameName;
  // Tested before the component is added, so a root without a view is not left with a mover on it.
  if (!FindView(root)) return nullptr;
  Fishing3DRuntime* mover = root->GetOrAddComponent<Fishing3DRuntime>();
  // BeforePath reads both values during the build, so they must be in place before CreateWith is
  // called.
  mover->pendingSeed_ = seedValue;
  mover->pendingTimeInLine_ = timeInLineMs;
  return CreateWith<Fishing3DRuntime>(root, fileName, options, DictFishing3DDatas, game + kCurveFolder + fileName,
                                      &Fishing3DDatas::ParseFromEx);
}

bool Fishing3DRuntime::BeforePath() {
  Fish->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // GetOrAddComponent can hand back a mover that has already patrolled, so the old patrol state is
  // cleared whichever mode follows.
  isFishRandom = false;
  nub = 0;
  curPointIndex = 0;
  seed = 0;
  waitTimeTemp = 0.0f;
  isWaiting = false;
  // MoveRadius only switches the patrol on; the size of its square comes from patrolRange.
  if (Datas.Datas.size() != 1 || !(Datas.MoveRadius > 0.0f)) return false;

  const UnusedInScript::Fishing3DData& point = Datas.Datas.front();
  startPosition = point.WayPoint;
  Fish->set_position(startPosition);
  lifeTime = point.Duration;
  random = std::make_unique<engine::SeededRandom>(pendingSeed_);
  seed = pendingSeed_;
  fishlineid = Datas.ID;
  waitTime = point.StaySec;
  waitTimeTemp = waitTime;
  // Needs the generator, start position, life and stay time set above, since it draws targets and
  // uses up life.
  SyncFishing(pendingTimeInLine_);
  isFishRandom = true;
  return true;
}

void Fishing3DRuntime::SetNewRandomTarget() {
  // Range and centre are truncated before the draw: a patrolRange of 5.9 around x = -2.7 gives 5
  // and -2, so the bounds passed are -7 and 3.
  const int32_t range = T(patrolRange);
  const int32_t cx = T(startPosition.x);
  const int32_t cz = T(startPosition.z);
  // Four draws in this order (x's integer, x's fraction, z's integer, z's
  // fraction): peers replay the same sequence, so each draw is its own
  // statement rather than an operand whose order the compiler may pick.
  const int32_t xWhole = random->Next(cx - range, cx + range);
  const double xFraction = random->NextDouble();
  const int32_t zWhole = random->Next(cz - range, cz + range);
  const double zFraction = random->NextDouble();
  const float x = static_cast<float>(xWhole) + static_cast<float>(xFraction);
  const float z = static_cast<float>(zWhole) + static_cast<float>(zFraction);
  // Keeps the fish's own height, so the patrol stays level.
  currentTarget = {x, Fish->position().y, z};
  ++curPointIndex;
}

void Fishing3DRuntime::SyncFishing(float timeInLineMs) {
  const float k = FishSeq ? FishSeq->timeScale : 1.0f;
  float t = timeInLineMs / 1000.0f;
  if (t <= 0.0f) {
    timeInUpdate = 0.0f;
    SetNewRandomTarget();
    return;
  }
  timeInUpdate = t;
  lifeTime -= t;
  glm::vec3 p = Fish->position();
  while (true) {
    SetNewRandomTarget();
    // Travel time in seconds at k units per second. With k = 1, a stay of 2 and an age of 10, a
    // first target 4 away leaves 10 - (2 + 4) = 4; if the next is 6 away, the fish stands 4 units
    // along that leg.
    const float travel = glm::distance(p, currentTarget) / k;
    if (travel > t) {
      Fish->set_position(p + glm::normalize(currentTarget - p) * (t * k));
      return;
    }
    p = currentTarget;
    t -= waitTime + travel;
    // The age ran out during the stay, so the fish is left on the target it had reached.
    if (t < 0.0f) {
      Fish->set_position(p);
      return;
    }
  }
}

void Fishing3DRuntime::Fishing() {
  if (!isFishRandom || isPaused() || !FishSeq || !Fish) return;
  const float k = FishSeq->timeScale;
  const float dt = engine::Time::deltaTime();
  // Life runs at the sequence's time scale but the stay below uses plain frame time, so a scale of
  // 2 uses up life twice as fast and leaves stays as long.
  lifeTime -= k * dt;
  if (lifeTime <= 0.0f) {
    DoEvent("OnComplete", "");
    return;
  }
  if (isWaiting) {
    waitTimeTemp -= dt;
    if (waitTimeTemp <= 0.0f) {
      isWaiting = false;
      // Raised before the next draw, so a handler still sees the target of the stay that ends.
      DoEvent("OnStayExit", "");
      waitTimeTemp = waitTime;
      SetNewRandomTarget();
    }
    return;
  }
  const glm::vec3 d = currentTarget - Fish->position();
  const float length = glm::length(d);
  // Within 0.1 counts as arrived, which also keeps the division by length away from zero.
  if (length > 0.1f) {
    Fish->set_position(Fish->position() + d / length * (k * dt));
    const glm::quat look = engine::math::LookRotation(d, engine::math::kUp);
    // The fraction is capped at 1 so the turn cannot pass the target: a rotateSpeed of 120 and a
    // 0.016 s frame give 1.92, which becomes a full turn.
    Fish->set_rotation(glm::slerp(Fish->rotation(), look, std::min(1.0f, rotateSpeed * dt)));
  } else {
    DoEvent("OnStayEnter", "");
    isWaiting = true;
  }
}
