// The vertex stream of a UI graphic: positions, colours and texture
// coordinates as triangles (three vertices each). Graphics fill it when
// their geometry is rebuilt; mesh effects on the same object rewrite it
// before it is kept; a mesh holds what a stream was turned into.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/texture2d.h"
#include "platform/object/behaviour.h"
#include "platform/render/mesh.h"

namespace engine {

struct UIVertex {
  glm::vec3 position{0.0f};
  Color32 color{255, 255, 255, 255};
  glm::vec2 uv0{0.0f};
  bool operator==(const UIVertex&) const = default;
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(stream_.size()); }
  // Copies the stream into `out` (its storage kept and reused).
  void GetUIVertexStream(std::vector<UIVertex>& out) const { out.assign(stream_.begin(), stream_.end()); }
  void Clear() { stream_.clear(); }
  // Appends triangles, three vertices each.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
    stream_.insert(stream_.end(), vertices.begin(), vertices.end());
  }
  void FillMesh(Mesh& mesh) const;
  const std::vector<UIVertex>& stream() const { return stream_; }

 private:
  std::vector<UIVertex> stream_;
};

// A component that rewrites the vertex stream of the graphic on its object.
class BaseMeshEffect : public Behaviour {
 public:
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
