/*
 * Moves a bullet that never looks for fish. Update runs one of two flights: the timed one once
 * FlyToAimPosByTime has been called, otherwise a bounce flight that counts its wall contacts.
 * InitData comes first, since it resets the counts and the direction; one of the flight calls or
 * SetSpeedByAngle then sets the bullet going.
 */
#include "fishing/bullet/fishing_no_hit_bullet.h"

#include "fishing/bullet/bullet_motion.h"
#include "fishing/registry/game_man.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

void FishingNoHitBullet::RegisterType() {
  NOX_COMPONENT(FishingNoHitBullet, "FishingNoHitBullet", engine::Behaviour);
}

namespace {
constexpr float kBulletZ = -10.0f;
}  // namespace

void FishingNoHitBullet::Awake() { cameraBullet = GameMan::Instance()->cameraFish; }

void FishingNoHitBullet::OnDestroy() {
  cameraBullet = nullptr;
  luaNetCallBack = nullptr;
  luaReqDeleteBulletCallBack = nullptr;
  luaSpecialBack = nullptr;
}

void FishingNoHitBullet::InitData(float speed, float angle, float flyToAimTime) {
  // With a zero direction the bounce flight goes nowhere until SetSpeedByAngle or FlyByWallNum
  // supplies one.
  fSpeedX = fSpeedY = 0.0f;
  fFlyToAimCountTime = 0.0f;
  iHitWallNum = 0;
  iMaxHitWallNum = 1;
  vecAim = aimWPos = posStartTime = glm::vec3(0.0f);
  fSpeed = speed;
  fAngle = angle;
  fFlyToAimTime = flyToAimTime;
}

void FishingNoHitBullet::SetSpeedByAngle(float angle) {
  const glm::vec2 d = bullet_motion::Direction(angle);
  fSpeedX = d.x;
  fSpeedY = d.y;
  fAngle = angle;
  bullet_motion::ShowAngle(*transform(), angle);
}

void FishingNoHitBullet::FlyByWallNum(int iNum) {
  iMaxHitWallNum = iNum;
  bHitWallBullet = true;
  // InitData stores the angle but leaves the direction at zero, so it is derived here.
  SetSpeedByAngle(fAngle);
}

void FishingNoHitBullet::FlyToAimPosByTime(const glm::vec3& posStartVec, const glm::vec3& posAimVec) {
  const GameMan& world = *GameMan::Instance();
  posStartTime = posStartVec;
  vecAim = posAimVec;
  const glm::vec3 start = world.ScreenToWorldPos(posStartVec);
  fStartPosX = start.x;
  fStartPosY = start.y;
  aimWPos = world.ScreenToWorldPos(posAimVec);
  bFlyToAimPosByTimeFlag = true;
  bUpdateAngle = true;
  // After InitData the time count is zero, so this first step puts the bullet at its start point
  // and aims it without waiting for Update. With a flight time of zero or less the whole flight,
  // callbacks included, ends inside this call.
  TimedStep();
}

void FishingNoHitBullet::Update() {
  if (bFlyToAimPosByTimeFlag) {
    TimedStep();
    return;
  }
  engine::Transform& t = *transform();
  const bool bounced =
      bullet_motion::BounceStep(t, fSpeed * engine::Time::fixedDeltaTime(), fSpeedX, fSpeedY, fAngle);
  glm::vec3 p = t.localPosition();
  p.z = kBulletZ;
  t.set_localPosition(p);
  // A corner that turns both axes in one step counts as a single contact.
  if (bounced) ++iHitWallNum;
  if (bHitWallBullet && iHitWallNum >= iMaxHitWallNum && luaSpecialBack) luaSpecialBack(1);
}

void FishingNoHitBullet::TimedStep() {
  // A flight time of zero or less arrives at once instead of dividing by it.
  const float t = fFlyToAimTime > 0.0f ? fFlyToAimCountTime / fFlyToAimTime : 1.0f;
  transform()->set_position(
      {fStartPosX + t * (aimWPos.x - fStartPosX), fStartPosY + t * (aimWPos.y - fStartPosY), kBulletZ});
  // Time is added after the move, so the last drawn position falls short of the aim: a 0.1 s
  // flight in 0.04 s frames stops at 0.8 of the way. The net callback therefore gets the aim
  // point, not the bullet's position.
  fFlyToAimCountTime += engine::Time::deltaTime();
  if (fFlyToAimCountTime >= fFlyToAimTime) {
    if (luaNetCallBack) luaNetCallBack(fAngle, aimWPos);
    bullet_motion::RequestRecycle(*sceneObject(), luaReqDeleteBulletCallBack, 1);
    return;
  }
  // Start and aim are fixed for the flight, so the path is straight and one aiming is enough.
  if (bUpdateAngle) {
    bUpdateAngle = false;
    const float angle = bullet_motion::AimAngle(cameraBullet.Get(), transform()->position(), vecAim);
    fAngle = angle;
    bullet_motion::ShowAngle(*transform(), angle);
  }
}
