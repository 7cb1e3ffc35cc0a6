/*
 * Measures the curve once, at construction, as a table of cumulative chord lengths, then answers
 * position queries from that table. PointAtFraction turns a fraction into a length, finds the two
 * samples around it and converts back to a section parameter for PointAtSection. The curve counts
 * as straight between samples, so more subdivisions give a more even speed.
 */
#include "platform/tween/catmull_rom_path.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 CatmullRomPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                          float a) {
  const float a2 = a * a;
  const float a3 = a2 * a;
  return 0.5f * (2.0f * p1 + (p2 - p0) * a + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * a2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * a3);
}

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> waypoints, int subdivisions)
    : waypoints_(std::move(waypoints)), subdivisions_(std::max(1, subdivisions)) {
  const int n = waypointCount();
  waypoint_fractions_.assign(static_cast<size_t>(n), 0.0f);
  // With fewer than two waypoints samples_ stays empty and length_ 0; PointAtFraction returns
  // early in those cases.
  if (n < 2) return;
  const int sections = n - 1;
  samples_.reserve(static_cast<size_t>(sections * subdivisions_ + 1));
  samples_.push_back(0.0f);
  std::vector<float> at_waypoint(static_cast<size_t>(n), 0.0f);
  glm::vec3 previous = waypoints_.front();
  for (int s = 0; s < sections; ++s) {
    for (int k = 1; k <= subdivisions_; ++k) {
      const glm::vec3 p = PointAtSection(static_cast<float>(s) + static_cast<float>(k) / subdivisions_);
      length_ += glm::distance(previous, p);
      samples_.push_back(length_);
      previous = p;
    }
    at_waypoint[static_cast<size_t>(s + 1)] = length_;
  }
  for (int i = 0; i < n; ++i) {
    // Waypoints that all coincide have no length to divide by, so they are spaced by index: three
    // of them get 0, 0.5 and 1.
    waypoint_fractions_[static_cast<size_t>(i)] = length_ > 0.0f ? at_waypoint[static_cast<size_t>(i)] / length_
                                                                 : static_cast<float>(i) / sections;
  }
  waypoint_fractions_.back() = 1.0f;
}

glm::vec3 CatmullRomPath::PointAtSection(float u) const {
  const int n = waypointCount();
  const int sections = n - 1;
  // The end of the path belongs to the last section: with three waypoints u = 2 gives c = 1 and a
  // = 1.
  const int c = std::clamp(static_cast<int>(std::floor(u)), 0, sections - 1);
  const float a = u - static_cast<float>(c);
  auto control = [&](int i) { return waypoints_[static_cast<size_t>(std::clamp(i - 1, 0, n - 1))]; };
  return CatmullRomPoint(control(c), control(c + 1), control(c + 2), control(c + 3), a);
}

glm::vec3 CatmullRomPath::PointAtFraction(float fraction) const {
  const int n = waypointCount();
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1 || length_ <= 0.0f) return waypoints_.front();
  const float wanted = std::clamp(fraction, 0.0f, 1.0f) * length_;
  const auto it = std::lower_bound(samples_.begin(), samples_.end(), wanted);
  // A wanted length of 0 finds index 0, which has no sample before it, so hi starts at 1.
  const size_t hi = std::clamp<size_t>(static_cast<size_t>(it - samples_.begin()), 1, samples_.size() - 1);
  const float span = samples_[hi] - samples_[hi - 1];
  const float local = span > 0.0f ? (wanted - samples_[hi - 1]) / span : 0.0f;
  // With 10 subdivisions, hi = 13 and local = 0.5 give u = 1.25, a quarter into the second
  // section.
  const float u = (static_cast<float>(hi - 1) + local) / static_cast<float>(subdivisions_);
  return PointAtSection(u);
}

}  // namespace engine
