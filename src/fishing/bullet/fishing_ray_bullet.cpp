/*
 * A bullet that lasts one second, turns toward its fish and casts its box for hits once. Its Step
 * replaces the base one entirely, so it neither bounces nor travels. Fly and FlyToAim each run a
 * Step at once to set the angle, with bFirstTime holding back the cast; a later Step from Update
 * makes it.
 */
#include "fishing/bullet/fishing_ray_bullet.h"

#include "fishing/registry/fish_status_control.h"
#include "platform/object/scene_object.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"

void FishingRayBullet::RegisterType() {
  NOX_COMPONENT(FishingRayBullet, "FishingRayBullet", FishingNormalBullet);
}

namespace {
constexpr float kRayLifetime = 1.0f;
constexpr float kRayFlyToAimTime = 0.04f;
constexpr float kRayZ = -10.0f;
}  // namespace

void FishingRayBullet::AimOnce() {
  bFirstTime = true;
  Step();
  bFirstTime = false;
}

void FishingRayBullet::Fly() {
  fRunTime = 0.0f;
  fFlyToAimTime = kRayFlyToAimTime;
  AimOnce();
  glm::vec3 p = transform()->position();
  p.z = kRayZ;
  transform()->set_position(p);
  bRunPos = true;
}

void FishingRayBullet::FlyToAim() {
  bFlyToAimFlag = true;
  AimOnce();
}

void FishingRayBullet::OnRecycle() {
  FishingNormalBullet::OnRecycle();
  lstFishId.clear();
  bFirstTime = false;
}

void FishingRayBullet::Step() {
  fRunTime += engine::Time::deltaTime();
  if (fRunTime >= kRayLifetime) {
    Recycle(1);
    return;
  }
  if (bFlyToAimFlag) {
    // A fish that is gone or not valid does not end the ray: it keeps its last angle and can still
    // cast. Only a valid fish without a usable collider recycles it here.
    if (FishStatusControl* fish = ValidFish(iFishId)) {
      const engine::Collider* collider = fish->GetValidCollider();
      if (!collider) {
        iColliderIdx = 0;
        Recycle(3);
        return;
      }
      iColliderIdx = iFishId;
      SetSpeedByAngle(bullet_motion::AimAngle(cameraBullet.Get(), transform()->position(),
                                              fish->FishWorldToScreenPos(collider->transform()->position())));
    }
  }
  if (!bOnReviveOnceFlag || bFirstTime || !bSelf) return;
  // Spent before the cast, so there is one cast until InitData or OnEnable sets the flag again.
  bOnReviveOnceFlag = false;
  CastHits(0.0f, 0.0f, castIds_);
  lstFishId.clear();
  for (int id : castIds_) {
    if (static_cast<int>(lstFishId.size()) >= iNeedNum) break;
    if (FishStatusControl* fish = ValidFish(id)) {
      fish->Hit();
      lstFishId.push_back(id);
    }
  }
  if (lstFishId.empty()) {
    // Code 2 is even, so the object stays visible after a miss until the lifetime check above
    // recycles it with code 1.
    Recycle(2);
  } else {
    CallLuaHitCallBack(lstFishId);
  }
}
