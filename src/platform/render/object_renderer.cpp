#include "platform/render/object_renderer.h"

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"

namespace engine {

void ObjectRenderer::RegisterType() {
  NOX_COMPONENT(ObjectRenderer, "ObjectRenderer", Component)
      .Field("lightmapIndex", &ObjectRenderer::lightmapIndex)
      .Field("lightmapScaleOffset", &ObjectRenderer::lightmapScaleOffset)
      .Field("realtimeLightmapIndex", &ObjectRenderer::realtimeLightmapIndex)
      .Field("realtimeLightmapScaleOffset", &ObjectRenderer::realtimeLightmapScaleOffset);
}

}  // namespace engine
