// A material: a shader with values for its properties, the keywords it is
// drawn with and its render queue. Draws and blits name a material and one of
// its shader's passes. Material assets (".mat" files) are JSON:
//   {"type": "Material", "shader": "Hidden/Overdraw" | {"asset": "x.shader"},
//    "renderQueue": 3000, "floats": {"_Alpha": 0.5}, "vectors": {"_Dir": [0, 1, 0, 0]},
//    "colors": {"_Color": [1, 0, 0, 1]}, "textures": {"_MainTex": {"asset": "a.png"}},
//    "keywords": ["_FOG_ON"]}
// Setting a property the shader does not declare is kept (engines do too);
// reading an unset property answers the shader's default, else zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/assets/asset.h"
#include "platform/render/shader.h"

namespace engine {

class Material : public Asset {
 public:
  NOX_ASSET_CLASS();

  explicit Material(std::shared_ptr<Shader> shader);
  // A copy of `other`'s shader, values, keywords and queue.
  static std::shared_ptr<Material> CopyOf(const Material& other);

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  Shader* shader() const { return shader_.get(); }
  const std::shared_ptr<Shader>& sharedShader() const { return shader_; }
  void set_shader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  bool HasProperty(int32_t id) const;
  void SetFloat(int32_t id, float value);
  float GetFloat(int32_t id) const;
  void SetVector(int32_t id, const glm::vec4& value);
  glm::vec4 GetVector(int32_t id) const;
  // Colours are four floats r, g, b, a.
  void SetColor(int32_t id, const glm::vec4& value) { SetVector(id, value); }
  glm::vec4 GetColor(int32_t id) const { return GetVector(id); }
  // A texture asset or a render texture; null clears it.
  void SetTexture(int32_t id, std::shared_ptr<Asset> texture);
  void SetTexture(int32_t id, Object* texture);
  Object* GetTexture(int32_t id) const;

  void EnableKeyword(int32_t id);
  void DisableKeyword(int32_t id);
  bool IsKeywordEnabled(int32_t id) const;

  // The shader's queue until one is set; -1 puts it back to the shader's.
  int32_t renderQueue() const;
  void set_renderQueue(int32_t queue) { renderQueue_ = queue; }

  int passCount() const { return shader_ ? shader_->passCount() : 0; }
  int FindPass(std::string_view passName) const { return shader_ ? shader_->FindPass(passName) : -1; }

 private:
  struct Value {
    int32_t id;
    glm::vec4 vector{0.0f};
    ObjectRef texture;
    std::shared_ptr<Asset> heldTexture;  // keeps a texture asset loaded
  };
  Value* Slot(int32_t id);
  const Value* Find(int32_t id) const;

  std::shared_ptr<Shader> shader_;
  std::vector<Value> values_;
  std::vector<int32_t> keywords_;
  int32_t renderQueue_ = -1;
};

}  // namespace engine
