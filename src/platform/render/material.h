// A material: a shader with values for its properties. Only what the UI
// widgets need so far: float and vector values by shader property id.
// Reading an unset property answers zero.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/assets/asset.h"
#include "platform/render/shader.h"

namespace engine {

class Material : public Asset {
 public:
  NOX_ASSET_CLASS();

  explicit Material(std::shared_ptr<Shader> shader);
  // A copy of `other`'s shader and values.
  static std::shared_ptr<Material> CopyOf(const Material& other);

  Shader* shader() const { return shader_.get(); }

  bool HasProperty(int32_t id) const { return Find(id) != nullptr; }
  void SetFloat(int32_t id, float value);
  float GetFloat(int32_t id) const;
  void SetVector(int32_t id, const glm::vec4& value);
  glm::vec4 GetVector(int32_t id) const;

 private:
  struct Value {
    int32_t id;
    glm::vec4 vector{0.0f};
  };
  Value* Slot(int32_t id);
  const Value* Find(int32_t id) const;

  std::shared_ptr<Shader> shader_;
  std::vector<Value> values_;
};

}  // namespace engine
