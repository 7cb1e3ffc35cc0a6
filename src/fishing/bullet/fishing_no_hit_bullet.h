// A cosmetic bullet without hit logic: a bounce flight with an optional
// limit of wall contacts, or a timed flight to a screen point. It moves by
// the fixed time step, so other players' shots cover the same ground
// whatever this client's frame rate.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/render/camera.h"

class FishingNoHitBullet : public engine::Behaviour {
 public:
  static void RegisterType();
  using NetCallback = std::function<void(float angle, const glm::vec3& position)>;
  using CodeCallback = std::function<void(int code)>;

  void InitData(float fSpeed, float fAngle, float fFlyToAimTime);
  void SetSpeedByAngle(float angle);
  void FlyByWallNum(int iNum);
  void SetHitWallNum(int iNum) { iMaxHitWallNum = iNum; }
  void FlyToAimPosByTime(const glm::vec3& posStartVec, const glm::vec3& posAimVec);

  void RegisterNetCallBack(NetCallback action) { luaNetCallBack = std::move(action); }
  void RegisterReqDeleteBulletCallBack(CodeCallback action) { luaReqDeleteBulletCallBack = std::move(action); }
  void RegisterSpecialBack(CodeCallback action) { luaSpecialBack = std::move(action); }

  int hitWallNum() const { return iHitWallNum; }
  int maxHitWallNum() const { return iMaxHitWallNum; }
  float angle() const { return fAngle; }
  float speedX() const { return fSpeedX; }
  float speedY() const { return fSpeedY; }

  engine::Handle<engine::Camera> cameraBullet;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TimedStep();

  int iHitWallNum = 0;
  int iMaxHitWallNum = 1;
  float fSpeedX = 0.0f;
  float fSpeedY = 0.0f;
  float fSpeed = 0.0f;
  float fAngle = 0.0f;
  float fFlyToAimCountTime = 0.0f;
  float fFlyToAimTime = 0.0f;
  float fStartPosX = 0.0f;
  float fStartPosY = 0.0f;
  bool bFlyToAimPosByTimeFlag = false;
  bool bUpdateAngle = false;
  bool bHitWallBullet = false;
  glm::vec3 vecAim{0.0f};
  glm::vec3 aimWPos{0.0f};
  glm::vec3 posStartTime{0.0f};
  NetCallback luaNetCallBack;
  CodeCallback luaReqDeleteBulletCallBack;
  CodeCallback luaSpecialBack;
};
