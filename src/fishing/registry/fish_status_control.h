// The per-fish component of the hit geometry: the fish's colliders, ordered
// by the numbers in their authored names and renamed to the fish id so that
// hit casts read the id back; which collider is on screen; where the fish is
// locked on; and the hit forwarded to the scripts.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "fishing/registry/collider_info.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "platform/render/camera.h"

class FishStatusControl : public engine::Behaviour {
 public:
  static void RegisterType();
  using HitCallback = std::function<void()>;

  static constexpr std::array<const char*, 8> strSkinNames = {"Bip001", "Bone001", "Bone_001",  "Bip01",
                                                              "Bone01", "bone01",  "bone_01", "Long_Root001"};

  void SetCollider(bool bUpdate, bool bSort, bool bCheckUpdateCollider);
  void SetColliderName(int iFishId);
  void SetLstColliderName(int iFishId);
  void AddColliders(engine::SceneObject* obj);
  void ChangeCollider(int idx);
  void SetColliderEnable(bool bEnable);
  engine::Collider* GetColliderByIdx(int idx) const;
  engine::Collider* GetValidCollider() const { return FirstOnScreen(0.0f); }
  engine::Collider* GetHitValidCollider() const { return FirstOnScreen(1.0f); }
  glm::vec3 GetLockPos() const;
  glm::vec3 FishWorldToScreenPos(const glm::vec3& pos) const;
  void SetCamera(engine::Camera* camera, bool gorvic);
  void RegisterLuaHitCallBack(HitCallback action) { fitAction = std::move(action); }
  void Hit() const;
  bool GetValid() const { return bValid; }
  void SetBossSkin(engine::SceneObject* obj);
  void UpdateColliderByBossSkin();
  void ModifyColliderScale();
  void ModifyColliderScaleAndPosition();
  void ModifyLstColliderScale();
  void ModifyColliderScaleByObj(engine::SceneObject* obj);
  // Also the scripts' way to let go of the fish's sets early.
  void OnDestroy() override;

  const ColliderSet& colliders() const { return _collider; }
  engine::Camera* camera() const { return _camera.Get(); }
  bool updateCollider() const { return bUpdateCollider; }
  engine::SceneObject* bossSkin() const { return objBossSkin.Get(); }

  bool bValid = false;
  bool bFishPer = false;
  bool bDeathNotice = false;

 protected:
  void OnEnable() override { bValid = true; }
  void OnDisable() override { bValid = false; }
  void Update() override;

 private:
  engine::Collider* FirstOnScreen(float margin) const;
  // Counter-scales every collider of `set` by the x of `scale`; moves the
  // world position instead of the local one when asked.
  static void CounterScale(const ColliderSet& set, float scale, bool worldPosition);

  ColliderSet _collider;
  std::vector<ColliderSet> lstColliders;
  engine::Handle<engine::Camera> _camera;
  bool bGorvic = false;
  bool bUpdateCollider = false;
  engine::Handle<engine::SceneObject> objBossSkin;
  HitCallback fitAction;
};
