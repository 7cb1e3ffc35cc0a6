/*
 * Turns a transform by a share of a fixed Euler rotation, reckoned each time from the rotation
 * captured at the first Evaluate, so rounding does not build up between calls.
 */
#include "platform/tween/sequenced_tween.h"

#include "platform/math/rotation.h"
#include "platform/object/transform.h"

namespace engine {

RotateAddTween::RotateAddTween(Transform* transform, const glm::vec3& byEuler, float duration)
    : SequencedTween(transform ? transform->Ref() : ObjectRef{}, duration), transform_(transform), by_(byEuler) {}

void RotateAddTween::Evaluate(float time) {
  Transform* t = transform_.Get();
  if (!t) return;
  if (!begun_) {
    from_ = t->localRotation();
    begun_ = true;
  }
  // Without a duration the whole turn applies at once.
  const float progress = duration() > 0.0f ? time / duration() : 1.0f;
  // Pre-multiplying turns about the parent's axes rather than the object's own.
  t->set_localRotation(math::FromEuler(by_ * progress) * from_);
}

}  // namespace engine
