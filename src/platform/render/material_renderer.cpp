/*
 * Registers the renderer component types and makes per-renderer material copies only when first
 * asked for.
 */
#include "platform/render/material_renderer.h"

#include "platform/object/component_registry.h"

namespace engine {

void MaterialRenderer::RegisterType() { NOX_COMPONENT(MaterialRenderer, "MaterialRenderer", Component); }
void MeshRenderer::RegisterType() { NOX_COMPONENT(MeshRenderer, "MeshRenderer", MaterialRenderer); }
void SkinnedMeshRenderer::RegisterType() { NOX_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer", MaterialRenderer); }

const MaterialRenderer::Materials& MaterialRenderer::materials() {
  if (!instanced_) {
    // Null slots stay null, and a material listed twice becomes two separate copies.
    for (auto& m : materials_)
      if (m) m = Material::CopyOf(*m);
    instanced_ = true;
  }
  return materials_;
}

}  // namespace engine
