// Annotations attached to reflected types and their members (display names,
// descriptions, editor drawing hints). Each kind derives from Annotation and
// is looked up by its C++ type.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Annotation {
 public:
  virtual ~Annotation() = default;
};

// The base of annotations that an editor's property drawer reads; a player
// never does.
class PropertyAnnotation : public Annotation {};

using Annotations = std::vector<std::shared_ptr<const Annotation>>;

// The first annotation of kind A in `list`, else null.
template <class A>
const A* FindAnnotation(const Annotations& list) {
  for (const auto& a : list) {
    if (const auto* found = dynamic_cast<const A*>(a.get())) return found;
  }
  return nullptr;
}

}  // namespace engine
