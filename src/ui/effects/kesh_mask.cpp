/*
 * Hands the renderers under the mask their own material instances and writes the clip rectangle
 * and softness into those instances. CollectMaterials first gives back what an earlier collection
 * took, then passes each renderer it finds to Take, which fills the two lists together.
 * RefreshMaskRect writes only to the collected instances, so it has to follow CollectMaterials, as
 * it does in Start and Update.
 */
#include "ui/effects/kesh_mask.h"

#include <algorithm>

#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/particles/particle_system.h"

void KeshMask::RegisterType() {
  NOX_COMPONENT(KeshMask, kTypeName, engine::Mask)
      .Field("m_Softness", &KeshMask::m_Softness)
      .Ref("targetRectTransform", &KeshMask::targetRectTransform);
}

void KeshMask::Start() {
  if (!targetRectTransform) targetRectTransform = GetComponent<engine::RectTransform>();
  // Counted before the first Update, so an unchanged hierarchy is not collected a second time
  // there.
  if (engine::RectTransform* target = targetRectTransform.Get()) child_count_ = target->transform()->childCount();
  if (const auto* own = GetComponent<engine::RectTransform>()) size_ = own->rect().size();
  CollectMaterials();
  RefreshMaskRect();
}

void KeshMask::Update() {
  if (engine::RectTransform* target = targetRectTransform.Get()) {
    const int count = target->transform()->childCount();
    if (count != child_count_) {
      CollectMaterials();
      // New instances do not have the mask values yet, so the rectangle is written even when the
      // size has not changed.
      RefreshMaskRect();
      child_count_ = count;
    }
  }
  if (const auto* own = GetComponent<engine::RectTransform>(); own && own->rect().size() != size_) {
    size_ = own->rect().size();
    RefreshMaskRect();
  }
}

void KeshMask::Take(engine::MaterialRenderer* renderer) {
  if (!renderer) return;
  // One renderer can be reached both through a particle system and through the mesh searches.
  // Recording it twice would save its instances as if they were the shared materials.
  for (const RendererData& known : renderers_)
    if (known.renderer.Get() == renderer) return;
  // The shared list must be saved before materials() is called, because that call gives the
  // renderer its instances.
  renderers_.push_back({renderer, renderer->sharedMaterials()});
  for (const auto& m : renderer->materials())
    if (m) instanced_.push_back(m);
}

void KeshMask::CollectMaterials() {
  RestoreAndClean();
  if (!GetComponent<engine::RectTransform>()) return;
  engine::SceneObject* root = sceneObject();
  for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>(true))
    Take(ps->sceneObject()->GetComponentInChildren<engine::MaterialRenderer>(false));
  for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(true)) Take(r);
  for (engine::SkinnedMeshRenderer* r : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) Take(r);
}

void KeshMask::RefreshMaskRect() {
  const auto* own = GetComponent<engine::RectTransform>();
  if (instanced_.empty() || !own) return;
  // Static, so the two names are looked up once and serve all masks.
  static const int32_t on_ui = engine::Shader::PropertyToID("_KeshMaskOnUI");
  static const int32_t rect_id = engine::Shader::PropertyToID("_KeshMaskRect");
  const engine::Rect r = own->rect();
  const glm::vec3 a = transform()->TransformPoint({r.x, r.y, 0.0f});
  const glm::vec3 b = transform()->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
  // Sorting the corners keeps minimum before maximum when the object is mirrored: with world x
  // values of 50 and -50, the rectangle runs from -50 to 50.
  const glm::vec4 rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  const glm::vec4 softness(1.0f, static_cast<float>(m_Softness.x), static_cast<float>(m_Softness.y), 1.0f);
  for (const auto& m : instanced_) {
    m->SetVector(on_ui, softness);
    m->SetVector(rect_id, rect);
  }
}

void KeshMask::RestoreAndClean() {
  // A renderer that has been destroyed reads as null and is skipped. The saved list can be moved
  // out because renderers_ is cleared below.
  for (RendererData& data : renderers_)
    if (engine::MaterialRenderer* r = data.renderer.Get()) r->set_sharedMaterials(std::move(data.sharedMaterials));
  instanced_.clear();
  renderers_.clear();
}
