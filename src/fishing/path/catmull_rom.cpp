/*
 * Samples the curve at even parameter steps, then walks the samples once with a cursor shared by
 * all segments. A segment ends where the distance to its waypoint stops shrinking, and the next
 * one starts at that sample.
 */
#include "fishing/path/catmull_rom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/tween/catmull_rom_path.h"

namespace {

// Control points p0, p0, p1, ..., pn-1, pn-1: the ends are doubled.
glm::vec3 Evaluate(const std::vector<glm::vec3>& points, float t) {
  const int n = static_cast<int>(points.size());
  const int sections = n - 1;
  const float u = t * static_cast<float>(sections);
  // At t = 1 the floor would name a section past the end; with 3 points u = 2, so c is held at 1
  // and a becomes 1.
  const int c = std::min(static_cast<int>(std::floor(u)), sections - 1);
  const float a = u - static_cast<float>(c);
  auto control = [&](int i) { return points[static_cast<size_t>(std::clamp(i - 1, 0, n - 1))]; };
  return engine::CatmullRomPoint(control(c), control(c + 1), control(c + 2), control(c + 3), a);
}

}  // namespace

std::vector<CatmullRom::PointList>& CatmullRom::SplitWayPoints(const std::vector<glm::vec3>* wayPoints,
                                                               int amountRadio) {
  Nodes.clear();
  if (!wayPoints || amountRadio == 0 || wayPoints->size() < 2) return Nodes;
  const std::vector<glm::vec3>& points = *wayPoints;
  // Three points and an amountRadio of 10 give m = 20, hence 21 samples with both ends included.
  const int m = amountRadio * static_cast<int>(points.size() - 1);
  samples_.clear();
  for (int i = 0; i <= m; ++i) samples_.push_back(Evaluate(points, static_cast<float>(i) / static_cast<float>(m)));
  // A negative amountRadio makes m negative and yields no samples.
  if (samples_.empty()) return Nodes;

  size_t cursor = 0;
  for (size_t j = 1; j < points.size(); ++j) {
    PointList segment;
    glm::vec3 last_kept(-1.0f, -11.0f, -1111.0f);
    float best = std::numeric_limits<float>::max();
    for (size_t s = cursor; s < samples_.size(); ++s) {
      const float d = glm::distance(samples_[s], points[j]);
      if (!(d < best)) {
        cursor = s;
        break;
      }
      // Thins the list: a sample within 0.2 of the last kept one is dropped, though it still
      // updates the best distance.
      if (glm::distance(samples_[s], last_kept) > 0.2f) {
        segment.push_back(samples_[s]);
        last_kept = samples_[s];
      }
      best = d;
    }
    Nodes.push_back(std::move(segment));
  }
  return Nodes;
}
