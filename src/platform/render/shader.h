// Shaders. Headless nothing is compiled: a shader is its name, the properties
// it declares (with their defaults), its passes by name and the render queue
// its materials start with. Shader assets (".shader" files) are JSON:
//   {"type": "Shader", "name": "Hidden/Overdraw", "renderQueue": 2000,
//    "properties": [{"name": "_Color", "kind": "Color", "default": [1, 1, 1, 1]}],
//    "passes": ["Opaque", "Transparent"]}
// Property kinds: "Float", "Vector", "Color" (four numbers), "Texture" (no default).
//
// The static half names shader properties and keywords as 32-bit ids and holds
// the global shader state that executed command buffers leave behind. Names
// are interned once and never forgotten, so an id stays valid for the life of
// the process and recording a command by id allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/assets/asset.h"
#include "platform/render/render_target.h"

namespace engine {

enum class ShaderPropertyKind : int32_t { Float = 0, Vector = 1, Color = 2, Texture = 3 };

struct ShaderProperty {
  int32_t id = -1;
  ShaderPropertyKind kind = ShaderPropertyKind::Float;
  glm::vec4 defaultValue{0.0f};  // a float default sits in x
};

// Made with std::make_shared (as loaders do), so Find can share it.
class Shader : public Asset {
 public:
  NOX_ASSET_CLASS();

  Shader(std::string shaderName, std::vector<ShaderProperty> properties, std::vector<std::string> passes,
         int32_t renderQueue = 2000);
  ~Shader() override;

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  // A live shader of that name (the latest made when several share it); null
  // when none is loaded.
  static std::shared_ptr<Shader> Find(std::string_view shaderName);

  const std::string& shaderName() const { return shaderName_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(int32_t id) const;
  int passCount() const { return static_cast<int>(passes_.size()); }
  // -1 when the shader has no pass of that name.
  int FindPass(std::string_view passName) const;
  // "" for an index out of range.
  const std::string& GetPassName(int pass) const;
  int32_t renderQueue() const { return renderQueue_; }

  // The same name always answers the same id; keywords share the table.
  static int32_t PropertyToID(std::string_view name);
  // "" for an id no name was interned under.
  static const std::string& IdToName(int32_t id);

  // Unset globals read as 0, the zero vector, the identity matrix and no target.
  static void SetGlobalFloat(int32_t id, float value);
  static float GetGlobalFloat(int32_t id);
  static void SetGlobalVector(int32_t id, const glm::vec4& value);
  static glm::vec4 GetGlobalVector(int32_t id);
  static void SetGlobalMatrix(int32_t id, const glm::mat4& value);
  static glm::mat4 GetGlobalMatrix(int32_t id);
  static void SetGlobalTexture(int32_t id, const RenderTargetIdentifier& texture);
  static RenderTargetIdentifier GetGlobalTexture(int32_t id);
  static void EnableKeyword(int32_t id);
  static void DisableKeyword(int32_t id);
  static bool IsKeywordEnabled(int32_t id);

  // Every global value and keyword back to unset (the names stay interned).
  static void ResetGlobals();

 private:
  std::string shaderName_;
  std::vector<ShaderProperty> properties_;
  std::vector<std::string> passes_;
  int32_t renderQueue_;
};

}  // namespace engine
