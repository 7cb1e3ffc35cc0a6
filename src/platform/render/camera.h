// A camera: a perspective or orthographic view from its object's pose, drawn
// into the screen or into a target texture. Camera space follows the usual
// graphics convention (right-handed, looking down -z), so the world-to-camera
// matrix flips z relative to the object's left-handed pose.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/render/render_texture.h"

namespace engine {

// What a camera draws for: the game, an editor's scene view, an asset
// preview or a reflection probe.
enum class CameraType : int32_t { Game = 1, SceneView = 2, Preview = 4, Reflection = 16 };

class Camera : public Behaviour {
 public:
  static void RegisterType();
  static constexpr const char* kMainCameraTag = "MainCamera";

  CameraType cameraType = CameraType::Game;

  // The first enabled camera on an active object tagged "MainCamera", in
  // hierarchy order; null when there is none.
  static Camera* main();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Handle<RenderTexture> targetTexture;

  // Pixel size of what the camera draws into: its target, else the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 worldToCameraMatrix() const;

  // An orthographic camera sees `orthographicSize` world units above and
  // below its centre.
  bool orthographic = false;
  float orthographicSize = 5.0f;

  glm::mat4 projectionMatrix() const;
  // A perspective projection with this camera's aspect and clip planes.
  glm::mat4 PerspectiveProjection(float verticalFieldOfView) const;

  // Base cameras draw in increasing depth.
  float depth = 0.0f;

  // What the camera culls with: projection x world-to-camera unless set;
  // once set it stays until reset.
  glm::mat4 cullingMatrix() const;
  void set_cullingMatrix(const glm::mat4& matrix) { cullingMatrix_ = matrix; }
  void ResetCullingMatrix() { cullingMatrix_.reset(); }

  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Handle<Camera>>& allCameras();
  // Screen points are pixels from the bottom left; z is the depth in front
  // of the camera in world units.
  glm::vec3 WorldToScreenPoint(const glm::vec3& position) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& position) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<glm::mat4> cullingMatrix_;
};

// A projection in the OpenGL clip convention (z from -w to w) as the
// recording device draws it to the screen. The device keeps that convention,
// so the matrix comes back as it went in; callers still pass through here so
// a device with another convention changes one place.
glm::mat4 DeviceProjectionForScreen(const glm::mat4& projection);

}  // namespace engine
