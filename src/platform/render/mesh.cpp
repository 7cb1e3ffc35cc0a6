/*
 * Builds meshes from JSON, throwing std::invalid_argument when the geometry is inconsistent, or as
 * a ready-made quad.
 */
#include "platform/render/mesh.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(Mesh, Asset, "Mesh")

std::shared_ptr<Asset> Mesh::FromJson(const nlohmann::json& json, AssetLoadContext&) {
  auto mesh = std::make_shared<Mesh>();
  for (const auto& v : json.value("vertices", nlohmann::json::array())) {
    const auto p = v.get<std::vector<float>>();
    if (p.size() != 3) throw std::invalid_argument("a vertex has three numbers");
    mesh->vertices.emplace_back(p[0], p[1], p[2]);
  }
  mesh->triangles = json.value("triangles", std::vector<int32_t>{});
  if (mesh->triangles.size() % 3 != 0) throw std::invalid_argument("triangles come in threes");
  // Runs after the vertices are read, as it needs their final count: with 3 vertices, index 2 is
  // accepted and 3 throws.
  for (int32_t i : mesh->triangles) {
    if (i < 0 || i >= mesh->vertexCount()) throw std::invalid_argument("a triangle names a missing vertex");
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->set_name("Quad");
  mesh->vertices = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
  // Both triangles share the diagonal from vertex 0 to vertex 2 and run counter-clockwise seen
  // from +z.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

}  // namespace engine
