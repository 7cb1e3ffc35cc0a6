// A mesh: vertex positions (with colours and texture coordinates where a UI
// graphic's stream filled them) and triangles by vertex index. Headless
// nothing is drawn; mesh draws record which mesh they draw. Mesh assets
// (".mesh") are JSON:
//   {"type": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/asset.h"
#include "platform/assets/texture2d.h"

namespace engine {

class Mesh : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);
  // A quad of two triangles from (-1, -1) to (1, 1) in the z = 0 plane.
  static std::shared_ptr<Mesh> Quad();

  std::vector<glm::vec3> vertices;
  std::vector<Color32> colors;
  std::vector<glm::vec2> uv;
  std::vector<int32_t> triangles;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
};

}  // namespace engine
