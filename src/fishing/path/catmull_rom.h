// The editor's Catmull-Rom sampler: samples a path through its waypoints and
// cuts the samples into one point list per segment, each list holding the
// samples that come ever closer to that segment's end waypoint. The lists
// live in the sampler and are refilled by every call.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/object.h"

// An engine object so that the scripts can make and hold one.
class CatmullRom : public engine::Object {
 public:
  using PointList = std::vector<glm::vec3>;

  std::vector<PointList>& SplitWayPoints(const std::vector<glm::vec3>* wayPoints, int amountRadio);
  std::vector<PointList>& SplitWayPoints(const std::vector<glm::vec3>& wayPoints, int amountRadio) {
    return SplitWayPoints(&wayPoints, amountRadio);
  }

  std::vector<PointList> Nodes;

 private:
  std::vector<glm::vec3> samples_;
};

class CatmullRom3D : public CatmullRom {};
