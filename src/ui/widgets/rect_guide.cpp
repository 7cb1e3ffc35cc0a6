/*
 * Positions the hole of the cover and gives pointer handlers the means to pass an event on.
 * Start() picks up the image's material, and SetHole() writes the centre and size into it. A
 * handler can look up the objects under the pointer with GetRaycastResults() and deliver the event
 * to one of them through ExEvents().
 */
#include "ui/widgets/rect_guide.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/ui/image.h"

void RectGuide::RegisterType() {
  NOX_COMPONENT(RectGuide, kTypeName, engine::Behaviour).Ref("mCenterObj", &RectGuide::mCenterObj);
}

// The casts share the image's material instead of copying it, so what SetHole() writes lands in
// the material the image holds. Without an image, or with a material of another type, `material`
// is null.
void RectGuide::Start() {
  const engine::Image* image = GetComponent<engine::Image>();
  if (!image) return;
  // The image's material is the shared hole material, as the guide's shader set draws it.
  material = std::const_pointer_cast<engine::Material>(std::dynamic_pointer_cast<const engine::Material>(image->material));
}

std::vector<engine::RaycastResult> RectGuide::GetRaycastResults(const engine::PointerEventData& eventData) const {
  std::vector<engine::RaycastResult> results;
  engine::EventSystem::RaycastAll(eventData, results);
  return results;
}

void RectGuide::ExEvents(engine::SceneObject* sceneObject, engine::PointerEventData& eventData, int kind) {
  if (!sceneObject) return;
  static constexpr engine::PointerEventKind kKinds[] = {engine::PointerEventKind::Down, engine::PointerEventKind::Up,
                                                         engine::PointerEventKind::Submit, engine::PointerEventKind::Click};
  // The kinds count from 1 and the table from 0, so the range is checked before indexing; kind 3
  // reads entry 2, Submit.
  if (kind < 1 || kind > 4) return;
  engine::SendPointerEvent(*sceneObject, eventData, kKinds[kind - 1]);
}

void RectGuide::SetHole(const glm::vec3& centre, float size) {
  if (engine::Material* m = material.get()) {
    // The ids are looked up once, on the first call that has a material, and then shared by all
    // guides. The names must match the shader's properties letter for letter.
    static const int32_t center_id = engine::Shader::PropertyToID("_Center");
    static const int32_t size_id = engine::Shader::PropertyToID("_Silder");
    m->SetVector(center_id, {centre, 0.0f});
    m->SetFloat(size_id, size);
  } else {
    engine::Console::Warning("RectGuide '" + name() + "': no hole material on its image; only the centre moves");
  }
  // Runs with or without a material. The same centre is used as a local position, so it is
  // relative to the marker's parent.
  if (engine::SceneObject* center = mCenterObj.Get()) center->transform()->set_localPosition(centre);
}
