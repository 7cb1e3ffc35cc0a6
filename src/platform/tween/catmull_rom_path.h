// A uniform Catmull-Rom curve through waypoints, measured so it can be walked
// at constant speed. The end points are doubled to give the first and last
// sections their outer control points, so the curve starts and ends on the
// waypoints with no overshoot.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class CatmullRomPath {
 public:
  // `subdivisions` samples per section measure its length.
  CatmullRomPath(std::vector<glm::vec3> waypoints, int subdivisions);

  int waypointCount() const { return static_cast<int>(waypoints_.size()); }
  float length() const { return length_; }
  // Fraction of the whole length at which waypoint `index` lies.
  float WaypointFraction(int index) const { return waypoint_fractions_[static_cast<size_t>(index)]; }
  // The point at `fraction` (0..1) of the length.
  glm::vec3 PointAtFraction(float fraction) const;

 private:
  // `u` in sections: section floor(u), local parameter u - floor(u).
  glm::vec3 PointAtSection(float u) const;

  std::vector<glm::vec3> waypoints_;
  int subdivisions_;
  // Cumulative length at every sample, sections * subdivisions + 1 entries.
  std::vector<float> samples_;
  std::vector<float> waypoint_fractions_;
  float length_ = 0.0f;
};

// The uniform Catmull-Rom blend of four control points at local parameter a.
glm::vec3 CatmullRomPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float a);

}  // namespace engine
