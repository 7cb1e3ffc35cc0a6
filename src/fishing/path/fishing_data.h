// Fish path files in memory: the points of one authored path and the file
// record that holds them, in a 2D and a 3D form. Two readers: the keyed one
// warns about every missing key, the field-name one maps keys onto fields
// and checks three things afterwards. Both recompute the durations, and both
// let a JSON error fail the call (the scripts' Create sees it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace UnusedInScript {

struct FishingData {
  glm::vec3 WayPoint{0.0f};
  glm::vec3 Rotation{0.0f};
  glm::vec3 Scale{1.0f};
  float Velocity = 1.0f;
  std::string AnimationName;
  float Duration = 5.0f;
  float StaySec = 0.0f;

  FishingData Clone() const { return *this; }
  // One point object, keys read in file order with their warnings.
  static FishingData Parse(const nlohmann::json& object);
  bool operator==(const FishingData&) const = default;
};

struct Fishing3DData : FishingData {
  Fishing3DData Clone() const { return *this; }
  static Fishing3DData Parse(const nlohmann::json& object);
};

struct FishingDatas {
  uint32_t ID = 0;
  std::string Desc;
  float Duration = 50.0f;
  float RealDuration = 0.0f;
  bool Is3D = false;
  std::vector<FishingData> Datas;

  static FishingDatas ParseFrom(std::string_view json);
  static FishingDatas ParseFromEx(std::string_view json);
  // Duration: segment times and stays of every point but the last;
  // RealDuration: the same without the stays.
  void UpdateDuration();
  FishingDatas Clone() const;
};

struct Fishing3DDatas {
  uint32_t ID = 0;
  std::string Desc;
  float Duration = 50.0f;
  float MoveRadius = 0.0f;
  int32_t RandomPointCount = 0;
  float RealDuration = 0.0f;
  std::vector<Fishing3DData> Datas;

  static Fishing3DDatas ParseFrom(std::string_view json);
  static Fishing3DDatas ParseFromEx(std::string_view json);
  void UpdateDuration();
  Fishing3DDatas Clone() const;
};

}  // namespace UnusedInScript
