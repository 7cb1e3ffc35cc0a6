// What the renderers that draw with materials share: their shared materials
// and, on first request, copies of their own put in place of them (as
// engines hand out per-renderer materials). Mesh and skinned mesh renderers
// are stand-ins that draw nothing headless.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/component.h"
#include "platform/render/material.h"

namespace engine {

class MaterialRenderer : public Component {
 public:
  static void RegisterType();
  using Materials = std::vector<std::shared_ptr<Material>>;

  const Materials& sharedMaterials() const { return materials_; }
  // Replaces the materials; the next `materials()` copies these.
  void set_sharedMaterials(Materials materials) {
    materials_ = std::move(materials);
    instanced_ = false;
  }
  // The renderer's own copies, made on the first call after the shared
  // materials were set and used from then on.
  const Materials& materials();

 private:
  Materials materials_;
  bool instanced_ = false;
};

class MeshRenderer : public MaterialRenderer {
 public:
  static void RegisterType();
};

class SkinnedMeshRenderer : public MaterialRenderer {
 public:
  static void RegisterType();
};

}  // namespace engine
