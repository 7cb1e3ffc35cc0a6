// An authored curve: keys of (time, value) with in and out tangents, joined
// by cubic Hermite segments. Outside its keys it holds the first or last
// value; an empty curve reads 0.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

// {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}, ...]};
// missing members read 0.
void to_json(nlohmann::json& j, const AnimationCurve& curve);
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace engine
