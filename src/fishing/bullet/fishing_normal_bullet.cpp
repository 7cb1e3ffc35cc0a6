/*
 * Flies a bullet and settles what it hits. Each frame Step ages the bullet, moves it while bRunPos
 * is set, and then runs at most one targeted flight: timed, homing or to a screen point, in that
 * order. The flights and the contact check share the cast buffers and the hit list, and end by
 * reporting through the callbacks and asking for a recycle. Fish are hit only by bullets with
 * bSelf set; the net callback runs for the others too. InitData clears the flight flags, so it
 * must come before the calls that start a flight.
 */
#include "fishing/bullet/fishing_normal_bullet.h"

#include <algorithm>
#include <cmath>
#include "platform/text/format.h"

#include "core/util/util.h"
#include "fishing/registry/fish_man.h"
#include "fishing/registry/fish_status_control.h"
#include "fishing/registry/game_man.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"

void FishingNormalBullet::RegisterType() {
  NOX_COMPONENT(FishingNormalBullet, "FishingNormalBullet", engine::Behaviour);
}

namespace {
constexpr int kBulletLayer = 7;
constexpr float kPassedAngle = 150.0f;
}  // namespace

void FishingNormalBullet::Awake() {
  Util::ChangeLayer(*sceneObject(), kBulletLayer);
  cameraBullet = GameMan::Instance()->cameraFish;
  if (auto* box = sceneObject()->GetComponentInChildren<engine::BoxCollider>(true)) boxTrans = box->transform();
}

void FishingNormalBullet::OnDestroy() {
  cameraBullet = nullptr;
  boxTrans = nullptr;
  fishStatusControl = nullptr;
  luaHitCallBack = nullptr;
  luaNetCallBack = nullptr;
  luaReqDeleteBulletCallBack = nullptr;
  fMaxTime = 30.0f;
  fRunTime = 0.0f;
}

void FishingNormalBullet::InitData(float speed, float speedX, float speedY, float angle, float rangeX, float rangeY,
                                   int triggerDoType, float flyToAimTime, bool isUpdateAngle, int fishId,
                                   int formFishId, bool isSelf, int needFishNum, const glm::vec3& aimPos) {
  fSpeed = speed;
  fSpeedX = speedX;
  fSpeedY = speedY;
  fAngle = angle;
  fRangeX = rangeX;
  fRangY = rangeY;
  iTriggerDoType = triggerDoType;
  fFlyToAimTime = flyToAimTime;
  bUpdateAngle = isUpdateAngle;
  iFishId = fishId;
  iFormFishId = formFishId;
  bSelf = isSelf;
  iNeedNum = needFishNum;
  posAim = aimPos;
  fRunTime = 0.0f;
  fFlyToAimCountTime = 0.0f;
  iColliderIdx = 0;
  iValidNum = 0;
  bFlyToAimPosFlag = bFlyToAimByTimeFlag = bFlyToAimFlag = false;
  bCannonIsSet = false;
  bRunPos = false;
  // Marks that no aim has been taken yet, so the first SteerToward has nothing to compare with and
  // cannot report a passed target.
  fLastAngle = bullet_motion::kNoAngle;
  bOnReviveOnceFlag = true;
}

void FishingNormalBullet::Fly() {
  bRunPos = true;
  // An aim point of exactly zero counts as none, and Fly then starts only the free bounce along
  // the speeds from InitData.
  if (posAim != glm::vec3(0.0f)) bFlyToAimPosFlag = true;
}

// Switches on steering only. The bullet moves along the steered direction only while bRunPos is
// set, which Fly does.
void FishingNormalBullet::FlyToAim() { bFlyToAimFlag = true; }

void FishingNormalBullet::FlyToAimByTimeFromFishId() {
  bFlyToAimByTimeFlag = true;
  bCannonIsSet = true;
  const FishStatusControl* fish = FishMan::Instance()->GetFishInfo(iFormFishId);
  const engine::Collider* first = fish ? fish->GetColliderByIdx(0) : nullptr;
  // The timed flight is already switched on, so without a source fish or collider it starts from
  // wherever the bullet stands.
  if (!first) return;
  glm::vec3 at = first->transform()->position();
  // Going through the screen and back gives the world point that matches where the fish appears on
  // screen; the net position gets the same conversion when a flight arrives.
  if (fish->bFishPer) at = GameMan::Instance()->ScreenToWorldPos(fish->FishWorldToScreenPos(at));
  transform()->set_position({at.x, at.y, fPosZ});
}

void FishingNormalBullet::SetSpeedByAngle(float angle) {
  const glm::vec2 d = bullet_motion::Direction(angle);
  fSpeedX = d.x;
  fSpeedY = d.y;
  fAngle = angle;
  bullet_motion::ShowAngle(*transform(), angle);
}

void FishingNormalBullet::UpdatePos(bool /*bUpdatePos*/) {
  // SetSpeedByAngle leaves a unit direction in fSpeedX and fSpeedY, so after it fSpeed reads as
  // distance per second.
  bullet_motion::BounceStep(*transform(), fSpeed * engine::Time::deltaTime(), fSpeedX, fSpeedY, fAngle);
}

void FishingNormalBullet::CastHits(float fAddX, float fAddY, std::vector<int>& ids) {
  GameMan::Instance()->GetFishIdInBox(boxTrans.Get(), fAddX, fAddY, iNeedNum, ids);
}

std::vector<int> FishingNormalBullet::GetHits(float fAddX, float fAddY) {
  std::vector<int> ids;
  CastHits(fAddX, fAddY, ids);
  return ids;
}

void FishingNormalBullet::CallLuaHitCallBack(const std::vector<int>& lstFish) const {
  // Scripts are not called for a miss, so their hit callback can count on at least one id.
  if (luaHitCallBack && !lstFish.empty()) luaHitCallBack(lstFish);
}

// Clears the flight and its targets but keeps the registered callbacks and the camera and box
// handles, so a reused bullet needs InitData and a new flight call, not a new registration.
void FishingNormalBullet::OnRecycle() {
  bUpdateAngle = false;
  iValidNum = 0;
  bOnReviveOnceFlag = false;
  bRunPos = false;
  fRunTime = 0.0f;
  fishStatusControl = nullptr;
  bFlyToAimPosFlag = bFlyToAimByTimeFlag = bFlyToAimFlag = false;
  bCannonIsSet = false;
  bSelf = false;
  fSpeed = fSpeedX = fSpeedY = 0.0f;
  fAngle = 0.0f;
  fFlyToAimCountTime = fFlyToAimTime = 0.0f;
  fRangeX = fRangY = 0.0f;
  iNeedNum = 0;
  iColliderIdx = 0;
  iFishId = 0;
  iFormFishId = 0;
  fLastAngle = bullet_motion::kNoAngle;
}

void FishingNormalBullet::Recycle(int code) {
  bullet_motion::RequestRecycle(*sceneObject(), luaReqDeleteBulletCallBack, code);
}

FishStatusControl* FishingNormalBullet::ValidFish(int id) {
  FishStatusControl* fish = FishMan::Instance()->GetFishInfo(id);
  return fish && fish->bValid ? fish : nullptr;
}

void FishingNormalBullet::Step() {
  fRunTime += engine::Time::deltaTime();
  if (fRunTime >= fMaxTime) {
    Recycle(3);
    return;
  }
  if (bRunPos) {
    UpdatePos(true);
    // A homing bullet skips both casts, so it passes over other fish on its way. Otherwise type 1
    // hits on contact, while type 3 only refreshes lstFishId, which FlyToAimPos uses on arrival.
    if (!bFlyToAimFlag) {
      if (iTriggerDoType == 1) {
        ContactHit();
      } else if (iTriggerDoType == 3) {
        CastHits(0.0f, 0.0f, lstFishId);
      }
    }
  }
  if (bFlyToAimByTimeFlag) {
    TimedFlight();
  } else if (bFlyToAimFlag) {
    Homing();
  } else if (bFlyToAimPosFlag) {
    FlyToAimPos();
  }
}

void FishingNormalBullet::RangeHits(int& need) {
  CastHits(fRangeX, fRangY, castIds_);
  for (int id : castIds_) {
    if (need < 1) break;
    if (std::find(hitList_.begin(), hitList_.end(), id) != hitList_.end()) continue;
    if (FishStatusControl* fish = ValidFish(id)) {
      hitList_.push_back(id);
      fish->Hit();
      --need;
    }
  }
}

void FishingNormalBullet::ContactHit() {
  // Counts down over both casts: with iNeedNum 3 and two valid fish in the box, one is left for
  // RangeHits.
  int need = iNeedNum;
  CastHits(0.0f, 0.0f, castIds_);
  if (castIds_.empty() || need < 1) return;
  hitList_.clear();
  int firstId = 0;
  engine::Handle<FishStatusControl> first;
  // Hit callbacks may cast again, so walk a stable copy of the ids.
  lstContact_.assign(castIds_.begin(), castIds_.end());
  for (int id : lstContact_) {
    if (need <= 0) break;
    FishStatusControl* fish = ValidFish(id);
    if (!fish) continue;
    // Noted for bullets without bSelf as well, because they too must show the net and be recycled
    // on contact, though they hit nothing.
    if (!first) {
      first = fish;
      firstId = id;
    }
    --need;
    if (bSelf) {
      hitList_.push_back(id);
      fish->Hit();
    }
  }
  if (!first) return;
  // The hits above may have changed the fish, so it is looked up again by id before the handle is
  // read. If it is gone or has bDeathNotice set, the contact ends with no callback and no recycle.
  if (FishMan::Instance()->GetFishInfo(firstId) == nullptr || first->bDeathNotice) return;
  if (bSelf) {
    if ((fRangeX != 0.0f || fRangY != 0.0f) && need >= 1) RangeHits(need);
    CallLuaHitCallBack(hitList_);
  }
  // Runs before Recycle, because code 1 deactivates the object first and the net belongs to the
  // bullet's last live position.
  if (luaNetCallBack) luaNetCallBack(fAngle, transform()->position());
  Recycle(1);
}

bool FishingNormalBullet::SteerToward(const glm::vec3& targetScreen) {
  const float angle = bullet_motion::AimAngle(cameraBullet.Get(), transform()->position(), targetScreen);
  if (fLastAngle == bullet_motion::kNoAngle) fLastAngle = angle;
  // Flying over the target flips the aim, for example from 10 to -170 degrees, a jump of 180. The
  // turn is then refused and fAngle keeps the approach heading, which the net callback receives.
  if (std::abs(angle - fLastAngle) >= kPassedAngle) return false;
  fLastAngle = angle;
  SetSpeedByAngle(angle);
  return true;
}

void FishingNormalBullet::Homing() {
  FishStatusControl* fish = ValidFish(iFishId);
  fishStatusControl = FishMan::Instance()->GetFishInfo(iFishId);
  if (!fish) {
    // Losing the target ends the flight with neither net nor hits; only the recycle callback runs.
    Recycle(3);
    return;
  }
  const engine::Collider* collider = fish->GetValidCollider();
  if (!collider) {
    iColliderIdx = 0;
    Recycle(3);
    engine::Console::Log(engine::Format("{0}Method call result11 -> {1}", iFishId, fRunTime));
    return;
  }
  iColliderIdx = iFishId;
  const glm::vec3 centre = collider->bounds().center;
  const glm::vec3 screen = fish->FishWorldToScreenPos(centre);
  // Steering only sets the direction; UpdatePos carries the bullet along it in the next Step.
  // Execution goes on below only once the target has been passed.
  if (SteerToward(screen)) return;
  const glm::vec3 net = fish->bFishPer ? GameMan::Instance()->ScreenToWorldPos(screen) : centre;
  // The net callback runs outside code that may remove the fish, so it is held by handle and
  // tested again before Hit.
  engine::Handle<FishStatusControl> target = fish;
  if (luaNetCallBack) luaNetCallBack(fAngle, net);
  if (bSelf) {
    hitList_.clear();
    hitList_.push_back(iFishId);
    if (target) target->Hit();
    // The target itself uses one of the allowed hits: iNeedNum 3 leaves two for the range cast.
    int need = iNeedNum - 1;
    if (need >= 1 && fRangeX != 0.0f && fRangY != 0.0f) {
      CastHits(fRangeX, fRangY, castIds_);
      for (int id : castIds_) {
        if (need < 1) break;
        // iColliderIdx holds the target's id from above, and the target has already been hit.
        if (id == iColliderIdx) continue;
        if (FishStatusControl* other = ValidFish(id)) {
          other->Hit();
          hitList_.push_back(id);
          --need;
        }
      }
    }
    CallLuaHitCallBack(hitList_);
  }
  Recycle(1);
}

void FishingNormalBullet::FlyToAimPos() {
  if (SteerToward(posAim)) return;
  const glm::vec3 p = GameMan::Instance()->ScreenToWorldPos(posAim);
  const glm::vec3 at{p.x, p.y, fPosZ};
  // The bullet has overshot by up to a frame's travel, so it is put on the aim point before the
  // net is reported and the range cast is made.
  transform()->set_position(at);
  if (luaNetCallBack) luaNetCallBack(fAngle, at);
  if (bSelf) {
    int need = iNeedNum;
    hitList_.clear();
    // These ids come from the type 3 cast in Step, made before the move onto the aim point. They
    // use up the allowance first; RangeHits then fills what is left and skips the ones already
    // listed.
    if (!lstFishId.empty() && need >= 1) {
      for (int id : lstFishId) {
        if (need < 1) break;
        if (FishStatusControl* fish = ValidFish(id)) {
          fish->Hit();
          hitList_.push_back(id);
          --need;
        }
      }
    }
    if (need >= 1 && fRangeX != 0.0f && fRangY != 0.0f) RangeHits(need);
    CallLuaHitCallBack(hitList_);
  }
  Recycle(1);
}

void FishingNormalBullet::TimedFlight() {
  FishStatusControl* fish = FishMan::Instance()->GetFishInfo(iFishId);
  if (!fish) {
    // No net is reported when the fish has gone, and the code is 1 here where Homing gives 3.
    Recycle(1);
    return;
  }
  const engine::Collider* collider = fish->GetValidCollider();
  if (!collider) {
    Recycle(1);
    iColliderIdx = 0;
    return;
  }
  iColliderIdx = iFishId;
  // Read anew each frame, so the flight follows a moving fish.
  const glm::vec3 target = collider->transform()->position();
  const glm::vec3 screen = fish->FishWorldToScreenPos(target);
  // A flight time of zero or less arrives at once instead of dividing by it.
  const float t = fFlyToAimTime > 0.0f ? fFlyToAimCountTime / fFlyToAimTime : 1.0f;
  const glm::vec3 from = transform()->position();
  // The share applies to the distance left from the current position, not from the start, so the
  // bullet closes in ever faster. For a still target, one second in quarter-second frames leaves
  // 1, 0.75, 0.375 and then about 0.09 of the way.
  transform()->set_position({from.x + t * (target.x - from.x), from.y + t * (target.y - from.y), fPosZ});
  fFlyToAimCountTime += engine::Time::deltaTime();
  if (fFlyToAimCountTime < fFlyToAimTime) {
    const float angle = bullet_motion::AimAngle(cameraBullet.Get(), transform()->position(), screen);
    fAngle = angle;
    bullet_motion::ShowAngle(*transform(), angle);
    return;
  }
  const glm::vec3 net = fish->bFishPer ? GameMan::Instance()->ScreenToWorldPos(screen) : target;
  engine::Handle<FishStatusControl> hit = fish;
  // This flight does not use the hit callback: scripts hear of the net and the recycle, and the
  // fish is hit directly afterwards.
  if (luaNetCallBack) luaNetCallBack(fAngle, net);
  Recycle(1);
  if (bSelf && hit) hit->Hit();
}
