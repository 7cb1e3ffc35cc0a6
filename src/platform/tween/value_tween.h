// A tween of one value (a number, a vector or a colour) read and written
// through accessors: from the value found when it begins (or a given start)
// to an end value, or by an offset. Blendable tweens add their change of
// every step to whatever the value is then, so several of them on one value
// add up.
#pragma once

#include <cmath>
#include <functional>
#include <optional>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/tween.h"

namespace engine {

template <class V>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(const V&)>;

  ValueTween(ObjectRef target, Getter get, Setter set, V end, float duration)
      : Tween(target, duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  // The end value is an offset from the start.
  ValueTween& SetRelative(bool relative = true) {
    relative_ = relative;
    return *this;
  }
  // Whole numbers only (vectors component by component).
  ValueTween& SetSnapping(bool snapping = true) {
    snapping_ = snapping;
    return *this;
  }
  // Starts from `from` instead of the value found when the tween begins.
  ValueTween& From(V from) {
    from_ = from;
    return *this;
  }
  // Adds the end value as an offset, step by step, to the current value.
  ValueTween& SetBlendable() {
    blendable_ = true;
    return *this;
  }

  V startValue() const { return start_; }
  V endValue() const { return relative_ || blendable_ ? start_ + end_ : end_; }

 protected:
  void Begin() override {
    start_ = blendable_ ? V{} : (from_ ? *from_ : get_());
    applied_ = V{};
  }
  void Apply(float eased, int loop) override {
    const V change = endValue() - start_;
    const V value = start_ + change * (eased + static_cast<float>(loop));
    if (blendable_) {
      // The offset so far; snapping rounds the running total.
      const V offset = Snap(value);
      set_(get_() + (offset - applied_));
      applied_ = offset;
      return;
    }
    set_(Snap(value));
  }

 private:
  V Snap(const V& v) const {
    if (!snapping_) return v;
    if constexpr (std::is_same_v<V, float>) return std::round(v);
    else return glm::round(v);
  }

  Getter get_;
  Setter set_;
  V end_;
  std::optional<V> from_;
  V start_{};
  V applied_{};
  bool relative_ = false;
  bool snapping_ = false;
  bool blendable_ = false;
};

using FloatTween = ValueTween<float>;
using Vector2Tween = ValueTween<glm::vec2>;
using Vector3Tween = ValueTween<glm::vec3>;
using ColorTween = ValueTween<glm::vec4>;

}  // namespace engine
