/*
 * Holds the cameras and cast settings of the scene and turns boxes into fish ids. InitGameInfo
 * finds the cameras by name, SetCameraInfo takes them from the caller, and both then record the
 * perspective camera's position and the bullet rectangle. Queries cast through the physics world
 * with CastIds, which reads the ids back from collider names; for perspective fish, the position
 * is first carried over by way of the screen. ClearGameInfo drops the cameras and seat objects and
 * empties the fish registry.
 */
#include "fishing/registry/game_man.h"

#include <charconv>

#include "fishing/registry/fish_man.h"
#include "platform/console/console.h"
#include "platform/object/layer_mask.h"
#include "platform/physics/collider.h"
#include "platform/ui/screen.h"

namespace {

engine::Camera* FindCamera(std::string_view name) {
  engine::SceneObject* o = engine::SceneObject::Find(name);
  return o && o->activeInHierarchy() ? o->GetComponent<engine::Camera>() : nullptr;
}

// A collider object's name as a fish id; 0 when it is not one.
int FishIdOf(const std::string& name) {
  int id = 0;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
  // The whole name must be a number: "12" gives 12, while "12a", an empty name or a value too
  // large for int gives 0.
  return ec == std::errc{} && ptr == name.data() + name.size() ? id : 0;
}

}  // namespace

void GameMan::InitGameInfo() {
  cameraFish = FindCamera("FishCamera");
  cameraPerFish = FindCamera("FishPersCamera");
  cameraUI = FindCamera("UICamera");
  const int layer = engine::LayerMask::NameToLayer("PerpFish");
  // A layer number becomes a one-bit mask, so layer 9 gives 512. An unknown layer gives 0, a mask
  // with no bits.
  iPhysicLayerPer = layer >= 0 ? (1 << layer) : 0;
  SnapshotPerCamera();
  InitBulletWorldPos();
}

void GameMan::SetCameraInfo(engine::Camera* fishCamera, engine::Camera* fishPerCamera, engine::Camera* uiCamera,
                            int physicLayerPer, int normalPhysicLayer, int maxDistance) {
  cameraFish = fishCamera;
  cameraPerFish = fishPerCamera;
  cameraUI = uiCamera;
  iPhysicLayerPer = physicLayerPer;
  iNormalPhySicLayerPer = normalPhysicLayer;
  iMaxDistance = maxDistance;
  SnapshotPerCamera();
  InitBulletWorldPos();
}

void GameMan::SnapshotPerCamera() {
  // Without a perspective camera the last recorded position stays. This has to run after
  // cameraPerFish is assigned.
  if (engine::Camera* per = cameraPerFish.Get()) verPerCameraPos = per->transform()->position();
}

void GameMan::InitBulletWorldPos() {
  // The seats' shoot objects are forgotten even when no camera is found below; the pet objects are
  // kept.
  dicShootObj.clear();
  if (!cameraFish) cameraFish = FindCamera("FishCamera");
  engine::Camera* camera = cameraFish.Get();
  if (!camera) {
    engine::Console::Warning("GameMan: no fish camera, the bullet rectangle keeps its bounds");
    return;
  }
  // The screen's two opposite corners, taken into the world, become the rectangle's lower and
  // upper bounds.
  const glm::vec3 low = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  const glm::vec3 high = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
  fMinWorldBulletPosX = low.x;
  fMinWorldBulletPosY = low.y;
  fMaxWorldBulletPosX = high.x;
  fMaxWorldBulletPosY = high.y;
}

// The masks, cast distance, bullet rectangle and recorded camera position keep their values.
void GameMan::ClearGameInfo() {
  cameraFish = nullptr;
  cameraPerFish = nullptr;
  cameraUI = nullptr;
  dicShootObj.clear();
  dicPetShootObj.clear();
  bOnlyPer = false;
  FishMan::Instance()->ClearFishInfo();
  engine::Console::Log("SetShoot ClearGameInfo");
}

void GameMan::CastIds(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                      const glm::quat& orientation, int layerMask, std::vector<int>& ids) {
  engine::Physics::BoxCastAll(center, halfExtents, direction, orientation, static_cast<float>(iMaxDistance),
                              layerMask, hits_);
  // Ids are appended, not replaced, so one list can gather several casts. A fish hit on two
  // colliders is entered twice.
  for (const engine::RaycastHit& hit : hits_) {
    const engine::SceneObject* o = hit.collider ? hit.collider->sceneObject() : nullptr;
    if (!o) continue;
    if (const int id = FishIdOf(o->name()); id >= 1) ids.push_back(id);
  }
}

glm::vec3 GameMan::FishToPerspectiveWorld(const glm::vec3& world) const {
  const engine::Camera* fish = cameraFish.Get();
  const engine::Camera* per = cameraPerFish.Get();
  if (!fish || !per) return world;
  // The screen point's z carries the depth from one camera to the other. With either camera gone,
  // `world` comes back unchanged.
  return per->ScreenToWorldPoint(fish->WorldToScreenPoint(world));
}

void GameMan::GetFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY, int iNeedNum,
                             std::vector<int>& ids) {
  ids.clear();
  if (!transform) return;
  const glm::vec3 scale = transform->localScale();
  const glm::vec3 position = transform->position();
  const glm::quat rotation = transform->rotation();
  // Halves the scale before growing it: a scale.x of 2 with fAddX 0.25 gives a half extent of
  // 1.25.
  const glm::vec3 half{scale.x * 0.5f + fAddX, scale.y * 0.5f + fAddY, scale.z * 0.5f};
  CastIds(position, half, vecForworld, rotation, iNormalPhySicLayerPer, ids);
  // iNeedNum decides whether the second cast is needed; it does not cap the list. With 3 needed, 2
  // entries from the first cast lead on to the perspective cast, and 3 or more end here.
  if (static_cast<int>(ids.size()) >= iNeedNum || FishMan::Instance()->bNotHaveFishPerState) return;
  if (!cameraFish || !cameraPerFish) return;
  const glm::vec3 target = FishToPerspectiveWorld(position);
  // This cast runs from the recorded camera position towards the target, because the line of sight
  // in a perspective view depends on where the target is.
  CastIds(verPerCameraPos, half, target - verPerCameraPos, rotation, iPhysicLayerPer, ids);
}

std::vector<int> GameMan::GetFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY,
                                         int iNeedNum) {
  std::vector<int> ids;
  GetFishIdInBox(transform, fAddX, fAddY, iNeedNum, ids);
  return ids;
}

std::vector<int> GameMan::GetUniqueFishIdInBox(const engine::Transform* transform, float fAddX, float fAddY,
                                               int /*iNeedNum*/) {
  std::vector<int> ids;
  if (!transform || !cameraFish || !cameraPerFish) return ids;
  glm::vec3 position = transform->position();
  position.z = 0.0f;
  const glm::vec3 p = FishToPerspectiveWorld(position);
  // Only the perspective layers are cast here, with an unrotated box of fixed base size. It starts
  // at the projected point and continues away from the camera.
  CastIds(p, {0.5f + fAddX, 0.5f + fAddY, 0.5f}, p - verPerCameraPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
          iPhysicLayerPer, ids);
  return ids;
}

glm::vec3 GameMan::ScreenToWorldPos(const glm::vec3& pos) const {
  const engine::Camera* camera = cameraFish.Get();
  return camera ? camera->ScreenToWorldPoint(pos) : glm::vec3(0.0f);
}

glm::vec3 GameMan::UIWorldToFishWorldPos(const glm::vec3& pos) const {
  const engine::Camera* camera = cameraFish.Get();
  return camera ? camera->WorldToScreenPoint(pos) : glm::vec3(0.0f);
}

void GameMan::SetShootObj(int iSeatId, engine::SceneObject* obj) {
  // A null object is ignored, so the seat keeps its earlier one; RemoveShootObj is the way to drop
  // it.
  if (obj) dicShootObj[iSeatId] = obj;
}

engine::SceneObject* GameMan::GetShootObj(int iSeatId) const {
  auto it = dicShootObj.find(iSeatId);
  return it == dicShootObj.end() ? nullptr : it->second.Get();
}

engine::SceneObject* GameMan::GetPetShootObj(int iSeatId) const {
  auto it = dicPetShootObj.find(iSeatId);
  return it == dicPetShootObj.end() ? nullptr : it->second.Get();
}
