#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"

namespace engine {

NOX_COMPONENT(Camera, "Camera", Behaviour)
    .Field("fieldOfView", &Camera::fieldOfView)
    .Field("nearClipPlane", &Camera::nearClipPlane)
    .Field("farClipPlane", &Camera::farClipPlane);

Camera* Camera::main() {
  for (Transform* root : SceneObject::RootTransforms()) {
    for (Camera* camera : root->sceneObject()->GetComponentsInChildren<Camera>()) {
      if (camera->isActiveAndEnabled() && camera->CompareTag(kMainCameraTag)) return camera;
    }
  }
  return nullptr;
}

int Camera::pixelWidth() const {
  const RenderTexture* target = targetTexture.Get();
  return target ? target->width() : Screen::width();
}

int Camera::pixelHeight() const {
  const RenderTexture* target = targetTexture.Get();
  return target ? target->height() : Screen::height();
}

float Camera::aspect() const {
  const int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 DeviceProjectionForScreen(const glm::mat4& projection) { return projection; }

}  // namespace engine
