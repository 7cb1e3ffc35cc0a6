// What every bullet kind shares: angles in the screen plane from screen up,
// counter-clockwise positive, shown as a z rotation of angle + 180; the
// bounce inside the fish world's rectangle; aiming at a screen point; and
// the recycle request.
#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

namespace bullet_motion {

inline constexpr float kNoAngle = -1000.0f;

void ShowAngle(engine::Transform& transform, float angle);
// The unit direction of `angle`: (sin a, -cos a).
glm::vec2 Direction(float angle);

// Moves `transform` locally by `distance` along (speedX, speedY) and turns
// the direction inward at the rectangle's edges; true when it turned, with
// `angle` following the new direction.
bool BounceStep(engine::Transform& transform, float distance, float& speedX, float& speedY, float& angle);

// The angle that flies a bullet at `bulletWorld` toward the screen point
// `targetScreen` (screen points through `camera`; the bullet reads as the
// screen origin without one).
float AimAngle(const engine::Camera* camera, const glm::vec3& bulletWorld, const glm::vec3& targetScreen);

// Odd codes mean the bullet is done with: its object goes inactive before
// the scripts hear of it. Code 2 leaves it showing.
void RequestRecycle(engine::SceneObject& bullet, const std::function<void(int)>& callback, int code);

}  // namespace bullet_motion
