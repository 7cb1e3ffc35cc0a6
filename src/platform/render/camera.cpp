/*
 * Computes a camera's matrices and pixel-to-world conversions, and tracks which cameras are
 * enabled. Every matrix is derived on request from the pose, the lens fields and the target's
 * size, so changes show at the next call; only a culling matrix set by hand is stored. The two
 * point conversions undo each other for depths in front of the camera and must change together
 * with the projection.
 */
#include "platform/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"

namespace engine {

void Camera::RegisterType() {
  NOX_COMPONENT(Camera, "Camera", Behaviour)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("cameraType", &Camera::cameraType);
}

namespace {
std::vector<Handle<Camera>>& Enabled() {
  static std::vector<Handle<Camera>> cameras;
  return cameras;
}
}  // namespace

const std::vector<Handle<Camera>>& Camera::allCameras() { return Enabled(); }

// Appending keeps the list in enabling order; a camera disabled and enabled again moves to the
// end.
void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = Enabled();
  std::erase(cameras, Handle<Camera>(this));
}

glm::mat4 Camera::cullingMatrix() const {
  return cullingMatrix_ ? *cullingMatrix_ : projectionMatrix() * worldToCameraMatrix();
}

// Walks the scene on each call instead of using the enabled list, because the result follows
// hierarchy order, not enabling order.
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
  // A target without height gives 1, which avoids a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Built from position and rotation alone, so the object's scale does not affect the view.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // The flip comes after the inverse: a point 10 units ahead on the object's +z ends up at z = -10
  // in camera space.
  return flipZ * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize;
    // With orthographicSize 5 on a 1600x800 target, the aspect is 2 and the view spans -10 to 10
    // across and -5 to 5 up.
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return PerspectiveProjection(fieldOfView);
}

glm::mat4 Camera::PerspectiveProjection(float verticalFieldOfView) const {
  return glm::perspective(glm::radians(verticalFieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& position) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(position, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // A point on the camera plane of a perspective camera has no screen point.
  const float w = clip.w != 0.0f ? clip.w : 1e-7f;
  // Maps -1..1 to 0..width: clip x / w of 0 lands on half the width.
  const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(pixelWidth());
  const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(pixelHeight());
  // Negated because the camera looks down -z; a point behind the camera therefore gets a negative
  // depth.
  return {x, y, -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& position) const {
  const float width = static_cast<float>(pixelWidth());
  const float height = static_cast<float>(pixelHeight());
  const float nx = width > 0.0f ? position.x / width * 2.0f - 1.0f : 0.0f;
  const float ny = height > 0.0f ? position.y / height * 2.0f - 1.0f : 0.0f;
  const float depth = position.z;
  glm::vec3 view;
  if (orthographic) {
    const float h = orthographicSize;
    view = {nx * h * aspect(), ny * h, -depth};
  } else {
    // Half the view's height at distance 1. At 60 degrees it is about 0.577, so the top edge at
    // depth 10 lies about 5.77 units above the centre.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    view = {nx * tanHalf * aspect() * depth, ny * tanHalf * depth, -depth};
  }
  return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

glm::mat4 DeviceProjectionForScreen(const glm::mat4& projection) { return projection; }

}  // namespace engine
