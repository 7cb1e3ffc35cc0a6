// Keeps a one-line text within the width it had when it woke: when the
// text needs more, the object shrinks by the ratio; otherwise it has the
// scale it woke with.
#pragma once

#include <glm/vec3.hpp>

#include "platform/object/behaviour.h"
#include "platform/ui/text.h"

class TextAutoScale : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "TextAutoScale";
  static void RegisterType();

 protected:
  void Awake() override;

 private:
  void OnRebuild();

  engine::Handle<engine::Text> text_;
  glm::vec3 scale_{1.0f};
  float width_ = 0.0f;
};
