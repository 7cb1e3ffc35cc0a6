// The sort record of a fish's colliders: the number authored into each
// collider object's name ("Body_2" is 2, "Head" is 0) orders the set.
#pragma once

#include <vector>

#include "platform/object/object.h"
#include "platform/physics/collider.h"

struct ColliderInfo {
  engine::Collider* collider = nullptr;
  int index = 0;
};

struct ColliderInfoCompare {
  bool operator()(const ColliderInfo& a, const ColliderInfo& b) const { return a.index < b.index; }
};

using ColliderSet = std::vector<engine::Handle<engine::Collider>>;

// The index in a collider object's name: the second part between '_'
// separators read as a decimal integer, 0 without one. A second part that is
// not an integer throws std::invalid_argument.
int ColliderNameIndex(const std::string& name);

// `colliders` ordered by their name indices, equal indices in their given
// order. All names are read before anything is reordered, so a bad name
// throws and leaves no half-sorted set behind.
ColliderSet SortColliders(const ColliderSet& colliders);
