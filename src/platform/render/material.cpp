/*
 * Builds materials from JSON or from another material and serves reads and writes of their
 * properties. Values sit in one unsorted vector searched by interned property id: setters go
 * through Slot, which adds a missing entry, and getters through Find, which does not. Numeric
 * reads without an entry fall back to the shader's default.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/render/renderer_data.h"

namespace engine {

NOX_ASSET_TYPE(Material, Asset, "Material")

namespace {

// The order matters: operator[] on a const object requires the key to exist, so contains() must
// come first.
bool IsAssetRef(const nlohmann::json& j) { return j.is_object() && j.contains("asset") && j["asset"].is_string(); }

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::CopyOf(const Material& other) {
  // The shader and any held textures are shared with `other`, while the value and keyword lists
  // are separate, so later sets on either material do not reach the other.
  auto copy = std::make_shared<Material>(other.shader_);
  copy->values_ = other.values_;
  copy->keywords_ = other.keywords_;
  copy->renderQueue_ = other.renderQueue_;
  copy->set_name(other.name());
  return copy;
}

std::shared_ptr<Asset> Material::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  const auto s = json.find("shader");
  std::shared_ptr<Shader> shader;
  if (s != json.end() && s->is_string()) {
    shader = Shader::Find(s->get<std::string>());
    if (!shader) throw std::invalid_argument("no shader named '" + s->get<std::string>() + "' is loaded");
  } else if (s != json.end() && IsAssetRef(*s)) {
    shader = context.LoadReference<Shader>((*s)["asset"].get<std::string>());
    if (!shader) throw std::invalid_argument("its shader " + (*s)["asset"].dump() + " does not load");
  } else {
    throw std::invalid_argument("a material needs a 'shader' (a shader name or an asset reference)");
  }
  auto material = std::make_shared<Material>(std::move(shader));
  // Each group held in a local: iterating a temporary's items would outlive it.
  const nlohmann::json floats = json.value("floats", nlohmann::json::object());
  for (const auto& [name, v] : floats.items()) material->SetFloat(Shader::PropertyToID(name), v.get<float>());
  // Floats, vectors and colours share one slot per name, and later groups overwrite earlier ones:
  // a name in both "floats" and "colors" ends up with the colour.
  for (const char* group : {"vectors", "colors"}) {
    const nlohmann::json vectors = json.value(group, nlohmann::json::object());
    for (const auto& [name, v] : vectors.items())
      material->SetVector(Shader::PropertyToID(name), RenderFeatureTypes::VectorFrom(v));
  }
  const nlohmann::json textures = json.value("textures", nlohmann::json::object());
  for (const auto& [name, v] : textures.items()) {
    if (!IsAssetRef(v)) throw std::invalid_argument("texture '" + name + "' is not an asset reference");
    material->SetTexture(Shader::PropertyToID(name), context.LoadReference(v["asset"].get<std::string>(), Asset::StaticType()));
  }
  // Here the temporary vector is itself the range, so the loop keeps it alive and no local is
  // needed.
  for (const auto& k : json.value("keywords", std::vector<std::string>{})) material->EnableKeyword(Shader::PropertyToID(k));
  material->renderQueue_ = json.value("renderQueue", -1);
  return material;
}

// The pointer holds only until another property is added, since push_back may move the entries;
// callers use it at once.
Material::Value* Material::Slot(int32_t id) {
  for (Value& v : values_) {
    if (v.id == id) return &v;
  }
  values_.push_back({id, glm::vec4(0.0f), ObjectRef{}, nullptr});
  return &values_.back();
}

const Material::Value* Material::Find(int32_t id) const {
  const auto it = std::find_if(values_.begin(), values_.end(), [id](const Value& v) { return v.id == id; });
  return it == values_.end() ? nullptr : &*it;
}

bool Material::HasProperty(int32_t id) const { return shader_ && shader_->FindProperty(id); }

// Replaces all four components: setting 0.5 over (1, 2, 3, 4) leaves (0.5, 0, 0, 0), and GetFloat
// reads back x.
void Material::SetFloat(int32_t id, float value) { Slot(id)->vector = {value, 0.0f, 0.0f, 0.0f}; }
float Material::GetFloat(int32_t id) const { return GetVector(id).x; }
void Material::SetVector(int32_t id, const glm::vec4& value) { Slot(id)->vector = value; }

glm::vec4 Material::GetVector(int32_t id) const {
  if (const Value* v = Find(id)) return v->vector;
  const ShaderProperty* p = shader_ ? shader_->FindProperty(id) : nullptr;
  return p ? p->defaultValue : glm::vec4(0.0f);
}

void Material::SetTexture(int32_t id, std::shared_ptr<Asset> texture) {
  Value* v = Slot(id);
  // The reference must be taken before the move below empties `texture`.
  v->texture = texture ? texture->Ref() : ObjectRef{};
  v->heldTexture = std::move(texture);
}

void Material::SetTexture(int32_t id, Object* texture) {
  Value* v = Slot(id);
  v->texture = texture ? texture->Ref() : ObjectRef{};
  // Drops the asset held by an earlier call; the object passed in is only referenced, so its owner
  // must keep it alive.
  v->heldTexture.reset();
}

Object* Material::GetTexture(int32_t id) const {
  const Value* v = Find(id);
  return v ? v->texture.Get() : nullptr;
}

void Material::EnableKeyword(int32_t id) {
  if (!IsKeywordEnabled(id)) keywords_.push_back(id);
}
void Material::DisableKeyword(int32_t id) { std::erase(keywords_, id); }
bool Material::IsKeywordEnabled(int32_t id) const {
  return std::find(keywords_.begin(), keywords_.end(), id) != keywords_.end();
}

int32_t Material::renderQueue() const {
  // Zero counts as a queue of its own; only negative values defer to the shader.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue() : 2000;
}

}  // namespace engine
