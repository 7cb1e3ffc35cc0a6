// The player's bullet: it bounces inside the fish world's rectangle, homes on
// a fish or on a screen point, or flies to a fish in a set time, and finds
// the fish it hits by casting its own box. It reports only through the
// scripts' callbacks; what a hit is worth is theirs to decide.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "fishing/bullet/bullet_motion.h"
#include "platform/object/behaviour.h"
#include "platform/render/camera.h"

class FishStatusControl;

class FishingNormalBullet : public engine::Behaviour {
 public:
  static void RegisterType();
  using HitCallback = std::function<void(const std::vector<int>& fishIds)>;
  using NetCallback = std::function<void(float angle, const glm::vec3& position)>;
  using RecycleCallback = std::function<void(int code)>;

  void InitData(float speed, float speedX, float speedY, float angle, float rangeX, float rangeY, int triggerDoType,
                float flyToAimTime, bool isUpdateAngle, int fishId, int formFishId, bool isSelf, int needFishNum,
                const glm::vec3& aimPos);
  virtual void Fly();
  virtual void FlyToAim();
  void FlyToAimByTime() { bFlyToAimByTimeFlag = true; }
  void FlyToAimByTimeFromFishId();
  void SetSpeedByAngle(float angle);
  void UpdatePos(bool bUpdatePos);
  std::vector<int> GetHits(float fAddX, float fAddY);
  void CallLuaHitCallBack(const std::vector<int>& lstFish) const;
  virtual void OnRecycle();
  void OnEnable() override { bOnReviveOnceFlag = true; }

  void RegisterLuaHitCallBack(HitCallback action) { luaHitCallBack = std::move(action); }
  void RegisterNetCallBack(NetCallback action) { luaNetCallBack = std::move(action); }
  void RegisterReqDeleteBulletCallBack(RecycleCallback action) { luaReqDeleteBulletCallBack = std::move(action); }

  float runTime() const { return fRunTime; }
  float maxTime() const { return fMaxTime; }
  bool runPos() const { return bRunPos; }
  bool reviveOnce() const { return bOnReviveOnceFlag; }
  float speed() const { return fSpeed; }
  float speedX() const { return fSpeedX; }
  float speedY() const { return fSpeedY; }
  float lastAngle() const { return fLastAngle; }
  int triggerDoType() const { return iTriggerDoType; }
  const std::vector<int>& fishIds() const { return lstFishId; }
  const glm::vec3& aimPos() const { return posAim; }
  engine::Transform* box() const { return boxTrans.Get(); }

  engine::Handle<engine::Camera> cameraBullet;
  engine::Handle<FishStatusControl> fishStatusControl;
  bool bFlyToAimPosFlag = false;
  bool bFlyToAimByTimeFlag = false;
  bool bFlyToAimFlag = false;
  bool bCannonIsSet = false;
  bool bSelf = false;
  float fPosZ = 20.0f;
  float fAngle = 0.0f;
  float fFlyToAimCountTime = 0.0f;
  float fFlyToAimTime = 0.0f;
  float fRangeX = 0.0f;
  float fRangY = 0.0f;
  int iNeedNum = 0;
  int iColliderIdx = 0;
  int iFishId = 0;
  int iFormFishId = 0;
  int iValidNum = 0;

 protected:
  void Awake() override;
  void Update() override { Step(); }
  void OnDestroy() override;
  virtual void Step();

  // `ids` filled by the bullet's own box cast; kept so casting every frame
  // reuses its storage.
  void CastHits(float fAddX, float fAddY, std::vector<int>& ids);
  void Recycle(int code);
  // Registered fish whose component is enabled.
  static FishStatusControl* ValidFish(int id);

  bool bOnReviveOnceFlag = false;
  bool bRunPos = false;
  float fRunTime = 0.0f;
  float fMaxTime = 30.0f;
  std::vector<int> lstFishId;
  std::vector<int> castIds_;
  std::vector<int> hitList_;
  std::vector<int> lstContact_;
  HitCallback luaHitCallBack;
  NetCallback luaNetCallBack;
  RecycleCallback luaReqDeleteBulletCallBack;

 private:
  void ContactHit();
  void Homing();
  void FlyToAimPos();
  void TimedFlight();
  // Hits each valid fish of a range cast not already in the hit list, while
  // `need` lasts.
  void RangeHits(int& need);
  // The aim angle toward a screen point; true while it stays within 150
  // degrees of the last one, which means the bullet has not passed it yet.
  bool SteerToward(const glm::vec3& targetScreen);

  engine::Handle<engine::Transform> boxTrans;
  glm::vec3 posAim{0.0f};
  bool bUpdateAngle = false;
  float fSpeed = 0.0f;
  float fSpeedX = 0.0f;
  float fSpeedY = 0.0f;
  float fLastAngle = bullet_motion::kNoAngle;
  int iTriggerDoType = 0;
};
