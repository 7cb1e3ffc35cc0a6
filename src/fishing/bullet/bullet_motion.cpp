/*
 * Stateless flight helpers that bullets call with their own transform, speeds and angle. Direction
 * turns an angle into a movement vector, and BounceStep moves along such a vector and works the
 * angle back out after a bounce. AimAngle yields an angle in the same convention, so its result
 * can go straight into Direction or ShowAngle.
 */
#include "fishing/bullet/bullet_motion.h"

#include <cmath>

#include "fishing/registry/game_man.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/render/camera.h"

namespace bullet_motion {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kPi = 3.1415927f;
}  // namespace

void ShowAngle(engine::Transform& transform, float angle) { transform.set_localEulerAngles({0.0f, 0.0f, angle + 180.0f}); }

glm::vec2 Direction(float angle) {
  // Angle 0 becomes 270 degrees, which is (0, -1); angle 90 becomes 360 degrees, which is (1, 0).
  const float r = (angle + 270.0f) * kDegToRad;
  return {std::cos(r), std::sin(r)};
}

bool BounceStep(engine::Transform& transform, float distance, float& speedX, float& speedY, float& angle) {
  glm::vec3 p = transform.localPosition();
  p.x += distance * speedX;
  p.y += distance * speedY;
  transform.set_localPosition(p);
  const GameMan& world = *GameMan::Instance();
  bool turned = false;
  if (p.x < world.fMinWorldBulletPosX) {
    // The sign is forced rather than flipped, so a bullet still outside the edge on the next step
    // keeps heading inward instead of turning back out.
    speedX = std::abs(speedX);
    turned = true;
  } else if (p.x > world.fMaxWorldBulletPosX) {
    speedX = -std::abs(speedX);
    turned = true;
  }
  if (p.y < world.fMinWorldBulletPosY) {
    speedY = std::abs(speedY);
    turned = true;
  } else if (p.y > world.fMaxWorldBulletPosY) {
    speedY = -std::abs(speedY);
    turned = true;
  }
  if (turned) {
    // The inverse of Direction: a speed of (1, 0) gives 0 - 270 = -270, the same heading as 90.
    angle = std::atan2(speedY, speedX) * 180.0f / kPi - 270.0f;
    ShowAngle(transform, angle);
  }
  return turned;
}

float AimAngle(const engine::Camera* camera, const glm::vec3& bulletWorld, const glm::vec3& targetScreen) {
  const glm::vec3 b = camera ? camera->WorldToScreenPoint(bulletWorld) : glm::vec3(0.0f);
  // Points from the target to the bullet. With the target 100 to the right this is (-100, 0), and
  // the angle below comes out as 90, which Direction maps to (1, 0).
  const glm::vec2 to{b.x - targetScreen.x, b.y - targetScreen.y};
  // Signed angle from screen up (0, 1).
  return std::atan2(-to.x, to.y) / kDegToRad;
}

void RequestRecycle(engine::SceneObject& bullet, const std::function<void(int)>& callback, int code) {
  if (code % 2 != 0) bullet.SetActive(false);
  if (callback) callback(code);
}

}  // namespace bullet_motion
