/*
 * Unpacks the vertex stream into the mesh's three parallel arrays, replacing their contents; index
 * i describes the same vertex in each.
 */
#include "platform/ui/vertex_helper.h"

namespace engine {

void VertexHelper::FillMesh(Mesh& mesh) const {
  mesh.vertices.clear();
  mesh.colors.clear();
  mesh.uv.clear();
  for (const UIVertex& v : stream_) {
    mesh.vertices.push_back(v.position);
    mesh.colors.push_back(v.color);
    mesh.uv.push_back(v.uv0);
  }
}

}  // namespace engine
