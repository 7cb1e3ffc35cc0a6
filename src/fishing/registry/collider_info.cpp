/*
 * Reads the number in a collider object's name and orders a set by it. SortColliders pairs each
 * collider with the key from ColliderNameIndex, sorts the pairs and builds a new set, leaving its
 * input untouched.
 */
#include "fishing/registry/collider_info.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/object/scene_object.h"

int ColliderNameIndex(const std::string& name) {
  const std::size_t first = name.find('_');
  if (first == std::string::npos) return 0;
  const std::size_t end = name.find('_', first + 1);
  // "Body_12_left" has its separators at 4 and 7, so the part is the 2 characters from 5: "12".
  std::string_view part(name.data() + first + 1, (end == std::string::npos ? name.size() : end) - first - 1);
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped first.
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  int value = 0;
  const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size())
    throw std::invalid_argument("collider name \"" + name + "\" has no integer after its first '_'");
  return value;
}

ColliderSet SortColliders(const ColliderSet& colliders) {
  if (colliders.size() <= 1) return colliders;
  std::vector<ColliderInfo> infos;
  infos.reserve(colliders.size());
  for (const auto& handle : colliders) {
    engine::Collider* c = handle.Get();
    // A dead handle keeps its place in the set, with key 0.
    infos.push_back({c, c && c->sceneObject() ? ColliderNameIndex(c->sceneObject()->name()) : 0});
  }
  std::stable_sort(infos.begin(), infos.end(), ColliderInfoCompare{});
  ColliderSet sorted;
  sorted.reserve(infos.size());
  for (const ColliderInfo& info : infos) sorted.emplace_back(info.collider);
  return sorted;
}
