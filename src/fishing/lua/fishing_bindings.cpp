// Vectors cross as separate numbers under the member's own name: a vector
// argument is three numbers x, y, z in its place, a vector result three
// results (docs/fishing.md lists them). Script callbacks become native
// callbacks that go inert when their env closes.
#include "fishing/lua/fishing_bindings.h"

#include <functional>
#include <vector>

#include "fishing/bullet/fishing_no_hit_bullet.h"
#include "fishing/bullet/fishing_ray_bullet.h"
#include "fishing/lua/mover_bindings.h"
#include "fishing/registry/fish_man.h"
#include "fishing/registry/fish_status_control.h"
#include "fishing/registry/game_man.h"
#include "platform/lua/lua_bind.h"

namespace {

using NetFn = std::function<void(float, float, float, float)>;

template <class Bullet>
void BindNet(engine::lua::ClassBinder<Bullet>& b) {
  b.Method("RegisterNetCallBack", [](Bullet& self, NetFn fn) {
     if (!fn) return self.RegisterNetCallBack(nullptr);
     self.RegisterNetCallBack([fn = std::move(fn)](float angle, const glm::vec3& p) { fn(angle, p.x, p.y, p.z); });
   })
      .Method("RegisterReqDeleteBulletCallBack",
              [](Bullet& self, std::function<void(int)> fn) { self.RegisterReqDeleteBulletCallBack(std::move(fn)); })
      .Method("SetSpeedByAngle", &Bullet::SetSpeedByAngle)
      .Property("cameraBullet", [](Bullet& self) { return self.cameraBullet.Get(); },
                [](Bullet& self, engine::Camera* c) { self.cameraBullet = c; });
}

void BindRegistry() {
  using engine::lua::Bind;
  auto game = [] { return GameMan::Instance(); };
  Bind<GameMan>("GameMan")
      .Static("InitGameInfo", [game] { game()->InitGameInfo(); })
      .Static("SetCameraInfo",
              [game](engine::Camera* f, engine::Camera* p, engine::Camera* u, int per, int normal, int dist) {
                game()->SetCameraInfo(f, p, u, per, normal, dist);
              })
      .Static("InitBulletWorldPos", [game] { game()->InitBulletWorldPos(); })
      .Static("SetOnlyFishPerState", [game](bool s) { game()->SetOnlyFishPerState(s); })
      .Static("ClearGameInfo", [game] { game()->ClearGameInfo(); })
      .Static("GetFishIdInBox", [game](engine::Transform* t, float x, float y, int need) {
        return game()->GetFishIdInBox(t, x, y, need);
      })
      .Static("GetUniqueFishIdInBox", [game](engine::Transform* t, float x, float y, int need) {
        return game()->GetUniqueFishIdInBox(t, x, y, need);
      })
      .Static("ScreenToWorldPos",
              [game](float x, float y, float z, float& ox, float& oy, float& oz) {
                const glm::vec3 p = game()->ScreenToWorldPos({x, y, z});
                ox = p.x, oy = p.y, oz = p.z;
              })
      .Static("UIWorldToFishWorldPos",
              [game](float x, float y, float z, float& ox, float& oy, float& oz) {
                const glm::vec3 p = game()->UIWorldToFishWorldPos({x, y, z});
                ox = p.x, oy = p.y, oz = p.z;
              })
      .Static("SetShootObj", [game](int seat, engine::SceneObject* o) { game()->SetShootObj(seat, o); })
      .Static("GetShootObj", [game](int seat) { return game()->GetShootObj(seat); })
      .Static("RemoveShootObj", [game](int seat) { game()->RemoveShootObj(seat); })
      .Static("SetPetShootObj", [game](int seat, engine::SceneObject* o) { game()->SetPetShootObj(seat, o); })
      .Static("GetPetShootObj", [game](int seat) { return game()->GetPetShootObj(seat); })
      .Static("RemovePetShootObj", [game](int seat) { game()->RemovePetShootObj(seat); })
      .StaticProperty("cameraFish", [game] { return game()->cameraFish.Get(); },
                      [game](engine::Camera* c) { game()->cameraFish = c; })
      .StaticProperty("fMinWorldBulletPosX", [game] { return game()->fMinWorldBulletPosX; },
                      [game](float v) { game()->fMinWorldBulletPosX = v; })
      .StaticProperty("fMaxWorldBulletPosX", [game] { return game()->fMaxWorldBulletPosX; },
                      [game](float v) { game()->fMaxWorldBulletPosX = v; })
      .StaticProperty("fMinWorldBulletPosY", [game] { return game()->fMinWorldBulletPosY; },
                      [game](float v) { game()->fMinWorldBulletPosY = v; })
      .StaticProperty("fMaxWorldBulletPosY", [game] { return game()->fMaxWorldBulletPosY; },
                      [game](float v) { game()->fMaxWorldBulletPosY = v; })
      .StaticProperty("iPhysicLayerPer", [game] { return game()->iPhysicLayerPer; },
                      [game](int v) { game()->iPhysicLayerPer = v; })
      .StaticProperty("iNormalPhySicLayerPer", [game] { return game()->iNormalPhySicLayerPer; },
                      [game](int v) { game()->iNormalPhySicLayerPer = v; })
      .StaticProperty("iMaxDistance", [game] { return game()->iMaxDistance; },
                      [game](int v) { game()->iMaxDistance = v; });

  auto man = [] { return FishMan::Instance(); };
  Bind<FishMan>("FishMan")
      .Static("AddFishInfo", [man](int id, FishStatusControl* f) { man()->AddFishInfo(id, f); })
      .Static("RemoveFishInfo", [man](int id) { man()->RemoveFishInfo(id); })
      .Static("GetFishInfo", [man](int id) { return man()->GetFishInfo(id); })
      .Static("ClearFishInfo", [man] { man()->ClearFishInfo(); })
      .StaticProperty("bNotHaveFishPerState", [man] { return man()->bNotHaveFishPerState; },
                      [man](bool v) { man()->bNotHaveFishPerState = v; });

  Bind<FishStatusControl>("FishStatusControl")
      .Base<engine::Behaviour>()
      .Method("SetCollider", &FishStatusControl::SetCollider)
      .Method("SetColliderName", &FishStatusControl::SetColliderName)
      .Method("SetLstColliderName", &FishStatusControl::SetLstColliderName)
      .Method("AddColliders", &FishStatusControl::AddColliders)
      .Method("ChangeCollider", &FishStatusControl::ChangeCollider)
      .Method("SetColliderEnable", &FishStatusControl::SetColliderEnable)
      .Method("GetColliderByIdx", &FishStatusControl::GetColliderByIdx)
      .Method("GetValidCollider", &FishStatusControl::GetValidCollider)
      .Method("GetHitValidCollider", &FishStatusControl::GetHitValidCollider)
      .Method("GetLockPos",
              [](FishStatusControl& self, float& x, float& y, float& z) {
                const glm::vec3 p = self.GetLockPos();
                x = p.x, y = p.y, z = p.z;
              })
      .Method("FishWorldToScreenPos",
              [](FishStatusControl& self, float x, float y, float z, float& ox, float& oy, float& oz) {
                const glm::vec3 p = self.FishWorldToScreenPos({x, y, z});
                ox = p.x, oy = p.y, oz = p.z;
              })
      .Method("SetCamera", &FishStatusControl::SetCamera)
      .Method("RegisterLuaHitCallBack",
              [](FishStatusControl& self, std::function<void()> fn) { self.RegisterLuaHitCallBack(std::move(fn)); })
      .Method("Hit", &FishStatusControl::Hit)
      .Method("GetValid", &FishStatusControl::GetValid)
      .Method("SetBossSkin", &FishStatusControl::SetBossSkin)
      .Method("UpdateColliderByBossSkin", &FishStatusControl::UpdateColliderByBossSkin)
      .Method("ModifyColliderScale", &FishStatusControl::ModifyColliderScale)
      .Method("ModifyColliderScaleAndPosition", &FishStatusControl::ModifyColliderScaleAndPosition)
      .Method("ModifyLstColliderScale", &FishStatusControl::ModifyLstColliderScale)
      .Method("ModifyColliderScaleByObj", &FishStatusControl::ModifyColliderScaleByObj)
      .Method("OnDestroy", &FishStatusControl::OnDestroy)
      .Property("bValid", &FishStatusControl::bValid)
      .Property("bFishPer", &FishStatusControl::bFishPer)
      .Property("bDeathNotice", &FishStatusControl::bDeathNotice);
}

void BindBullets() {
  using engine::lua::Bind;
  using B = FishingNormalBullet;
  auto normal = Bind<B>("FishingNormalBullet").Base<engine::Behaviour>();
  normal
      .Method("InitData",
              [](B& self, float speed, float sx, float sy, float angle, float rx, float ry, int trigger, float flyTime,
                 bool updateAngle, int fishId, int formFishId, bool isSelf, int need, float ax, float ay, float az) {
                self.InitData(speed, sx, sy, angle, rx, ry, trigger, flyTime, updateAngle, fishId, formFishId, isSelf,
                              need, {ax, ay, az});
              })
      .Method("Fly", [](B& self) { self.Fly(); })
      .Method("FlyToAim", [](B& self) { self.FlyToAim(); })
      .Method("FlyToAimByTime", &B::FlyToAimByTime)
      .Method("FlyToAimByTimeFromFishId", &B::FlyToAimByTimeFromFishId)
      .Method("UpdatePos", &B::UpdatePos)
      .Method("GetHits", &B::GetHits)
      .Method("CallLuaHitCallBack", &B::CallLuaHitCallBack)
      .Method("OnRecycle", [](B& self) { self.OnRecycle(); })
      .Method("OnEnable", [](B& self) { self.OnEnable(); })
      .Method("RegisterLuaHitCallBack",
              [](B& self, std::function<void(std::vector<int>)> fn) {
                if (!fn) return self.RegisterLuaHitCallBack(nullptr);
                self.RegisterLuaHitCallBack([fn = std::move(fn)](const std::vector<int>& ids) { fn(ids); });
              })
      .Property("fishStatusControl", [](B& self) { return self.fishStatusControl.Get(); },
                [](B& self, FishStatusControl* fish) { self.fishStatusControl = fish; })
      .Property("bFlyToAimPosFlag", &B::bFlyToAimPosFlag)
      .Property("bFlyToAimByTimeFlag", &B::bFlyToAimByTimeFlag)
      .Property("bFlyToAimFlag", &B::bFlyToAimFlag)
      .Property("bCannonIsSet", &B::bCannonIsSet)
      .Property("bSelf", &B::bSelf)
      .Property("fPosZ", &B::fPosZ)
      .Property("fAngle", &B::fAngle)
      .Property("fFlyToAimCountTime", &B::fFlyToAimCountTime)
      .Property("fFlyToAimTime", &B::fFlyToAimTime)
      .Property("fRangeX", &B::fRangeX)
      .Property("fRangY", &B::fRangY)
      .Property("iNeedNum", &B::iNeedNum)
      .Property("iColliderIdx", &B::iColliderIdx)
      .Property("iFishId", &B::iFishId)
      .Property("iFormFishId", &B::iFormFishId)
      .Property("iValidNum", &B::iValidNum);
  BindNet(normal);
  // The ray's own Fly, FlyToAim and OnRecycle are reached through the
  // virtual calls above.
  Bind<FishingRayBullet>("FishingRayBullet").Base<FishingNormalBullet>();

  using N = FishingNoHitBullet;
  auto cosmetic = Bind<N>("FishingNoHitBullet").Base<engine::Behaviour>();
  cosmetic.Method("InitData", &N::InitData)
      .Method("FlyByWallNum", &N::FlyByWallNum)
      .Method("SetHitWallNum", &N::SetHitWallNum)
      .Method("FlyToAimPosByTime",
              [](N& self, float sx, float sy, float sz, float ax, float ay, float az) {
                self.FlyToAimPosByTime({sx, sy, sz}, {ax, ay, az});
              })
      .Method("RegisterSpecialBack", [](N& self, std::function<void(int)> fn) { self.RegisterSpecialBack(std::move(fn)); });
  BindNet(cosmetic);
}

}  // namespace

void BindFishingClasses() {
  static const bool bound = [] {
    BindRegistry();
    BindBullets();
    BindFishMovers();
    return true;
  }();
  (void)bound;
}
