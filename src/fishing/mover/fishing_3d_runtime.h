// The 3D fish path mover. Its files come from the current game's 3D curve
// folder and always move in full 3D. A file with one point and a positive
// move radius makes it a seeded patrol instead: the fish roams from target
// to target drawn in a square around the point, every client drawing the
// same targets from the same seed, and a late joiner fast-forwards the
// patrol to the fish's age.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "fishing/mover/fish_mover_base.h"
#include "platform/math/seeded_random.h"

class Fishing3DRuntime : public FishMoverBase {
 public:
  static void RegisterType();
  static constexpr const char* kCurveFolder = "/res/Data/fish3D_curve/";
  static constexpr const char* kDefaultGameName = "qor";

  // `timeInLine` is the fish's age in milliseconds (patrol only).
  static Fishing3DRuntime* Create(engine::SceneObject* root, const std::string& fileName,
                                  const FishPathOptions& options = {}, int32_t seed = 0, float timeInLine = 0.0f);

  using FishMoverBase::DoEvent;

  static std::map<std::string, UnusedInScript::Fishing3DDatas> DictFishing3DDatas;
  UnusedInScript::Fishing3DDatas Datas;

  // Fields the scripts read and write.
  int32_t seed = 0;
  uint32_t fishlineid = 0;
  bool isFishRandom = false;
  float lifeTime = 0.0f;
  float timeInLine = 0.0f;
  float timeInUpdate = 0.0f;
  int32_t nub = 0;
  int32_t curPointIndex = 0;
  float rotateSpeed = 120.0f;
  float patrolRange = 5.0f;

  const glm::vec3& target() const { return currentTarget; }
  bool waiting() const { return isWaiting; }

 protected:
  int PointCount() const override { return static_cast<int>(Datas.Datas.size()); }
  UnusedInScript::FishingData& PointAt(int index) override { return Datas.Datas[static_cast<size_t>(index)]; }
  bool FullPath3D() const override { return true; }
  bool BeforePath() override;

  void Update() override { Fishing(); }
  void OnDisable() override { isFishRandom = false; }

 private:
  void SetNewRandomTarget();
  void SyncFishing(float timeInLineMs);
  void Fishing();

  std::unique_ptr<engine::SeededRandom> random;
  glm::vec3 currentTarget{0.0f};
  bool isWaiting = false;
  float waitTime = 0.0f;
  float waitTimeTemp = 0.0f;
  glm::vec3 startPosition{0.0f};
  int32_t pendingSeed_ = 0;
  float pendingTimeInLine_ = 0.0f;
};
