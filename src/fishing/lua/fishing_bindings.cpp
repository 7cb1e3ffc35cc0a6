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

// Adds the members that both bullet classes carry under the same names. FishingNoHitBullet is
// bound with Behaviour as its base, not FishingNormalBullet, so it would not inherit them and each
// of the two binders has to be passed through here. The ray needs no call of its own because its
// script base is FishingNormalBullet.
template <class Bullet>
void BindNet(engine::lua::ClassBinder<Bullet>& b) {
  // The native callback delivers an angle and a vector; the script function gets four numbers
  // instead, angle, x, y and z in that order.
  b.Method("RegisterNetCallBack", [](Bullet& self, NetFn fn) {
     // An empty function is passed on as null. Wrapping it in the lambda below would give a
     // callback that looks set and throws std::bad_function_call the first time a bullet reports
     // through it.
     if (!fn) return self.RegisterNetCallBack(nullptr);
     self.RegisterNetCallBack([fn = std::move(fn)](float angle, const glm::vec3& p) { fn(angle, p.x, p.y, p.z); });
   })
      .Method("RegisterReqDeleteBulletCallBack",
              [](Bullet& self, std::function<void(int)> fn) { self.RegisterReqDeleteBulletCallBack(std::move(fn)); })
      .Method("SetSpeedByAngle", &Bullet::SetSpeedByAngle)
      .Property("cameraBullet", [](Bullet& self) { return self.cameraBullet.Get(); },
                [](Bullet& self, engine::Camera* c) { self.cameraBullet = c; });
}

// Binds the two registries and the fish component they work with. Instance and Destroy sit on the
// class itself, everything else on the object that Instance returns. Instance is bound as a
// getter, so the singleton is looked up when a script reads it and not while the class is being
// bound.
void BindRegistry() {
  using engine::lua::Bind;
  // The singletons' members are on their Instance (GameMan.Instance:InitGameInfo()).
  Bind<GameMan>("GameMan")
      .StaticProperty("Instance", [] { return GameMan::Instance().get(); })
      .Static("Destroy", [] { GameMan::Destroy(); })
      .Method("InitGameInfo", [](GameMan& g) { g.InitGameInfo(); })
      .Method("SetCameraInfo",
              [](GameMan& g, engine::Camera* f, engine::Camera* p, engine::Camera* u, int per, int normal, int dist) {
                // The three cameras share one type, and so do the three integers, so two swapped
                // arguments would pass without an error. The order here is the order scripts must
                // use.
                g.SetCameraInfo(f, p, u, per, normal, dist);
              })
      .Method("InitBulletWorldPos", [](GameMan& g) { g.InitBulletWorldPos(); })
      .Method("SetOnlyFishPerState", [](GameMan& g, bool s) { g.SetOnlyFishPerState(s); })
      .Method("ClearGameInfo", [](GameMan& g) { g.ClearGameInfo(); })
      .Method("GetFishIdInBox", [](GameMan& g, engine::Transform* t, float x, float y, int need) {
        // The box size comes as two plain numbers after the transform, and need is the last
        // argument. GetUniqueFishIdInBox below takes the same four arguments, so a script can
        // change from one to the other by name alone.
        return g.GetFishIdInBox(t, x, y, need);
      })
      .Method("GetUniqueFishIdInBox", [](GameMan& g, engine::Transform* t, float x, float y, int need) {
        return g.GetUniqueFishIdInBox(t, x, y, need);
      })
      .Method("ScreenToWorldPos",
              [](GameMan& g, float x, float y, float z, float& ox, float& oy, float& oz) {
                // The trailing float references are result slots and not arguments: a script
                // passes three numbers and receives three, as in local wx, wy, wz =
                // man:ScreenToWorldPos(x, y, z). Storing the call's result in one variable would
                // keep x only.
                const glm::vec3 p = g.ScreenToWorldPos({x, y, z});
                ox = p.x, oy = p.y, oz = p.z;
              })
      .Method("UIWorldToFishWorldPos",
              [](GameMan& g, float x, float y, float z, float& ox, float& oy, float& oz) {
                // This has the same three in, three out shape as ScreenToWorldPos; the input is a
                // position in UI world space, not in screen coordinates.
                const glm::vec3 p = g.UIWorldToFishWorldPos({x, y, z});
                ox = p.x, oy = p.y, oz = p.z;
              })
      .Method("SetShootObj", [](GameMan& g, int seat, engine::SceneObject* o) { g.SetShootObj(seat, o); })
      .Method("GetShootObj", [](GameMan& g, int seat) { return g.GetShootObj(seat); })
      .Method("RemoveShootObj", [](GameMan& g, int seat) { g.RemoveShootObj(seat); })
      .Method("SetPetShootObj", [](GameMan& g, int seat, engine::SceneObject* o) { g.SetPetShootObj(seat, o); })
      .Method("GetPetShootObj", [](GameMan& g, int seat) { return g.GetPetShootObj(seat); })
      .Method("RemovePetShootObj", [](GameMan& g, int seat) { g.RemovePetShootObj(seat); })
      .Property("cameraFish", [](GameMan& g) { return g.cameraFish.Get(); },
                [](GameMan& g, engine::Camera* c) { g.cameraFish = c; })
      .Property("fMinWorldBulletPosX", [](GameMan& g) { return g.fMinWorldBulletPosX; },
                [](GameMan& g, float v) { g.fMinWorldBulletPosX = v; })
      .Property("fMaxWorldBulletPosX", [](GameMan& g) { return g.fMaxWorldBulletPosX; },
                [](GameMan& g, float v) { g.fMaxWorldBulletPosX = v; })
      .Property("fMinWorldBulletPosY", [](GameMan& g) { return g.fMinWorldBulletPosY; },
                [](GameMan& g, float v) { g.fMinWorldBulletPosY = v; })
      .Property("fMaxWorldBulletPosY", [](GameMan& g) { return g.fMaxWorldBulletPosY; },
                [](GameMan& g, float v) { g.fMaxWorldBulletPosY = v; })
      .Property("iPhysicLayerPer", [](GameMan& g) { return g.iPhysicLayerPer; },
                [](GameMan& g, int v) { g.iPhysicLayerPer = v; })
      .Property("iNormalPhySicLayerPer", [](GameMan& g) { return g.iNormalPhySicLayerPer; },
                [](GameMan& g, int v) { g.iNormalPhySicLayerPer = v; })
      .Property("iMaxDistance", [](GameMan& g) { return g.iMaxDistance; },
                [](GameMan& g, int v) { g.iMaxDistance = v; });

  // Scripts reach fish by integer id here. AddFishInfo takes the id first and the
  // FishStatusControl second, and RemoveFishInfo and GetFishInfo take the same id.
  Bind<FishMan>("FishMan")
      .StaticProperty("Instance", [] { return FishMan::Instance().get(); })
      .Static("Destroy", [] { FishMan::Destroy(); })
      .Method("AddFishInfo", [](FishMan& m, int id, FishStatusControl* f) { m.AddFishInfo(id, f); })
      .Method("RemoveFishInfo", [](FishMan& m, int id) { m.RemoveFishInfo(id); })
      .Method("GetFishInfo", [](FishMan& m, int id) { return m.GetFishInfo(id); })
      .Method("ClearFishInfo", [](FishMan& m) { m.ClearFishInfo(); })
      .Property("bNotHaveFishPerState", [](FishMan& m) { return m.bNotHaveFishPerState; },
                [](FishMan& m, bool v) { m.bNotHaveFishPerState = v; });

  // Most members are bound by pointer, so their script arguments follow the native signature
  // directly, and changing such a signature changes what scripts must pass. GetLockPos and
  // FishWorldToScreenPos go through lambdas because they deal in glm::vec3, which has to be split
  // into numbers.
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
                // Scripts call this with no arguments and take three results; x, y and z are
                // filled from one single call, so they belong to the same position.
                const glm::vec3 p = self.GetLockPos();
                x = p.x, y = p.y, z = p.z;
              })
      .Method("FishWorldToScreenPos",
              [](FishStatusControl& self, float x, float y, float z, float& ox, float& oy, float& oz) {
                // All three components come back, z included, so a script that wants only the
                // screen point can ignore the third result.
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

// Binds the normal bullet, then the ray that inherits from it, then the separate no-hit bullet.
// The base has to be described first, since the ray's binding adds no members and relies wholly on
// what FishingNormalBullet offers.
void BindBullets() {
  using engine::lua::Bind;
  using B = FishingNormalBullet;
  // The binder is kept in a variable because BindNet has to add to the same class after the chain
  // below has ended.
  auto normal = Bind<B>("FishingNormalBullet").Base<engine::Behaviour>();
  normal
      .Method("InitData",
              [](B& self, float speed, float sx, float sy, float angle, float rx, float ry, int trigger, float flyTime,
                 bool updateAngle, int fishId, int formFishId, bool isSelf, int need, float ax, float ay, float az) {
                // Sixteen script arguments become fourteen native ones: the first thirteen go
                // through in order and the last three, ax, ay and az, are joined into one vector.
                // An argument added in the middle would shift every later one in the scripts'
                // calls.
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
                // As in BindNet, an empty function must reach the bullet as null and not inside a
                // wrapper that would count as set.
                if (!fn) return self.RegisterLuaHitCallBack(nullptr);
                // The bullet passes its hit ids by const reference while the script function takes
                // a vector by value, so each call copies the list. A script may keep or change
                // what it receives without touching the bullet's own ids.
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
  // Placed on FishingNormalBullet's binder, the network callbacks, SetSpeedByAngle and
  // cameraBullet also become available on the ray through its base.
  BindNet(normal);
  // The ray's own Fly, FlyToAim and OnRecycle are reached through the
  // virtual calls above.
  Bind<FishingRayBullet>("FishingRayBullet").Base<FishingNormalBullet>();

  using N = FishingNoHitBullet;
  // With Behaviour as its base this class has none of the normal bullet's members, such as GetHits
  // or iFishId. InitData is bound by pointer, so its script arguments are those of this class's
  // own method and not the sixteen above.
  auto cosmetic = Bind<N>("FishingNoHitBullet").Base<engine::Behaviour>();
  cosmetic.Method("InitData", &N::InitData)
      .Method("FlyByWallNum", &N::FlyByWallNum)
      .Method("SetHitWallNum", &N::SetHitWallNum)
      .Method("FlyToAimPosByTime",
              [](N& self, float sx, float sy, float sz, float ax, float ay, float az) {
                // The six numbers are two points: sx, sy, sz make the first vector and ax, ay, az
                // the second. Each call must supply all six.
                self.FlyToAimPosByTime({sx, sy, sz}, {ax, ay, az});
              })
      .Method("RegisterSpecialBack", [](N& self, std::function<void(int)> fn) { self.RegisterSpecialBack(std::move(fn)); });
  // The second and last use of BindNet; without it this bullet would have no RegisterNetCallBack
  // or cameraBullet in scripts.
  BindNet(cosmetic);
}

}  // namespace

// May be called directly or by way of RegisterFishingTypes, in either order and more than once;
// only the first call binds anything.
void BindFishingClasses() {
  // The initializer of a function-local static runs once, and a second thread arriving meanwhile
  // waits for it. In this order FishStatusControl is bound before the bullets, whose
  // fishStatusControl property hands it to scripts.
  static const bool bound = [] {
    BindRegistry();
    BindBullets();
    BindFishMovers();
    return true;
  }();
  (void)bound;
}
