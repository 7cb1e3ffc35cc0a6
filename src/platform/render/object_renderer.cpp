/*
 * Registers ObjectRenderer with Component as its base and ties four lightmap members to field
 * names; these are string literals, so renaming a member leaves its field name unchanged.
 */
#include "platform/render/object_renderer.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

void engine::ObjectRenderer::RegisterType() {
  NOX_COMPONENT(engine::ObjectRenderer, "ObjectRenderer", engine::Component)
      .Field("lightmapIndex", &engine::ObjectRenderer::lightmapIndex)
      .Field("lightmapScaleOffset", &engine::ObjectRenderer::lightmapScaleOffset)
      .Field("realtimeLightmapIndex", &engine::ObjectRenderer::realtimeLightmapIndex)
      .Field("realtimeLightmapScaleOffset", &engine::ObjectRenderer::realtimeLightmapScaleOffset);
}
