#include "platform/render/material.h"

namespace engine {

NOX_ASSET_TYPE(Material, Asset, "Material")

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::CopyOf(const Material& other) {
  auto copy = std::make_shared<Material>(other.shader_);
  copy->values_ = other.values_;
  copy->set_name(other.name());
  return copy;
}

const Material::Value* Material::Find(int32_t id) const {
  for (const Value& v : values_)
    if (v.id == id) return &v;
  return nullptr;
}

Material::Value* Material::Slot(int32_t id) {
  for (Value& v : values_)
    if (v.id == id) return &v;
  values_.push_back({id});
  return &values_.back();
}

void Material::SetFloat(int32_t id, float value) { Slot(id)->vector = {value, 0.0f, 0.0f, 0.0f}; }
float Material::GetFloat(int32_t id) const {
  const Value* v = Find(id);
  return v ? v->vector.x : 0.0f;
}
void Material::SetVector(int32_t id, const glm::vec4& value) { Slot(id)->vector = value; }
glm::vec4 Material::GetVector(int32_t id) const {
  const Value* v = Find(id);
  return v ? v->vector : glm::vec4(0.0f);
}

}  // namespace engine
