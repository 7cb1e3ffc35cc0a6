/*
 * Keeps keyframes in time order and blends between neighbours with cubic Hermite weights. Keys
 * read from JSON pass through the same sorting constructor as keys given in code, so Evaluate can
 * search by halves without checking the order.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <iterator>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys of equal time in the order given. Inside the curve such a pair
  // makes a jump: the value runs up to the first key and continues from the last.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so they get a flat slope. From (0, 0) to (2, 6) the slope is
  // 3, and Evaluate(1) gives 3.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the one before it starts the segment.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *std::prev(next);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time; multiplying by span fits them to s, which runs from 0 to
  // 1.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  j = nlohmann::json::object();
  nlohmann::json& keys = j["keys"] = nlohmann::json::array();
  for (const Keyframe& k : curve.keys()) {
    keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
  }
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  std::vector<Keyframe> keys;
  // A missing or non-array "keys" yields an empty curve.
  if (const auto it = j.find("keys"); it != j.end() && it->is_array()) {
    for (const nlohmann::json& k : *it) {
      keys.push_back({k.value("time", 0.0f), k.value("value", 0.0f), k.value("inTangent", 0.0f),
                      k.value("outTangent", 0.0f)});
    }
  }
  curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
