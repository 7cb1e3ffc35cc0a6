// The shooting world of the fishing scene: its cameras, the layer masks and
// distance of the hit casts, the rectangle bullets bounce in, the casts that
// turn a bullet's box into fish ids, and the objects each seat shoots from.
#pragma once

#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/singleton/singleton.h"
#include "platform/object/object.h"
#include "platform/object/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

class GameMan : public Singleton<GameMan>, public engine::Object {
 public:
  using Singleton<GameMan>::Destroy;
  void InitGameInfo();
  void SetCameraInfo(engine::Camera* fishCamera, engine::Camera* fishPerCamera, engine::Camera* uiCamera,
                     int physicLayerPer, int normalPhysicLayer, int maxDistance);
  void InitBulletWorldPos();
  void SetOnlyFishPerState(bool bState) { bOnlyPer = bState; }
  void ClearGameInfo();

  // Ids of the fish under the box of `transform` grown by the two values,
  // one entry per collider touched; `ids` is cleared and refilled so a
  // caller that keeps it casts without allocating.
  void GetFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY, int iNeedNum,
                      std::vector<int>& ids);
  std::vector<int> GetFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY, int iNeedNum);
  std::vector<int> GetUniqueFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY, int iNeedNum);

  // Zero without a fish camera.
  glm::vec3 ScreenToWorldPos(const glm::vec3& pos) const;
  glm::vec3 UIWorldToFishWorldPos(const glm::vec3& pos) const;

  void SetShootObj(int iSeatId, engine::SceneObject* obj);
  engine::SceneObject* GetShootObj(int iSeatId) const;
  void RemoveShootObj(int iSeatId) { dicShootObj.erase(iSeatId); }
  void SetPetShootObj(int iSeatId, engine::SceneObject* obj) { dicPetShootObj[iSeatId] = obj; }
  engine::SceneObject* GetPetShootObj(int iSeatId) const;
  void RemovePetShootObj(int iSeatId) { dicPetShootObj.erase(iSeatId); }

  engine::Handle<engine::Camera> cameraFish;
  engine::Handle<engine::Camera> cameraPerFish;
  engine::Handle<engine::Camera> cameraUI;
  float fMinWorldBulletPosX = -10.0f;
  float fMaxWorldBulletPosX = 10.0f;
  float fMinWorldBulletPosY = -10.0f;
  float fMaxWorldBulletPosY = 10.0f;
  int iPhysicLayerPer = 0;
  int iNormalPhySicLayerPer = 2056;
  int iMaxDistance = 10000;
  glm::vec3 vecForworld{0.0f, 0.0f, 1.0f};
  glm::vec3 verPerCameraPos{0.0f};
  bool bOnlyPer = false;

 private:
  friend class Singleton<GameMan>;
  GameMan() = default;

  void SnapshotPerCamera();
  // Appends the ids that the names of the hit colliders carry (1 and above).
  void CastIds(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
               const glm::quat& orientation, int layerMask, std::vector<int>& ids);
  // The fish camera's screen point of `world` brought back into the
  // perspective camera's world at the same depth.
  glm::vec3 FishToPerspectiveWorld(const glm::vec3& world) const;

  std::unordered_map<int, engine::Handle<engine::SceneObject>> dicShootObj;
  std::unordered_map<int, engine::Handle<engine::SceneObject>> dicPetShootObj;
  std::vector<engine::RaycastHit> hits_;
};
