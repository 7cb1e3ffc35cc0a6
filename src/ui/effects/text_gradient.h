// Colours each character of a text with a two-colour gradient (six vertices
// a character) and, when asked, draws a shadow under it: a copy of every
// vertex moved by the effect distance in the effect colour, first in the
// stream so the text is drawn over it.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/vertex_helper.h"

enum class GradientDirection { Horizontal = 0, Vertical = 1, LeftUpToRightDown = 2, LeftDownToRightUp = 3 };

class TextGradient : public engine::BaseMeshEffect {
 public:
  static constexpr const char* kTypeName = "TextGradient";
  static constexpr int DefautlVertexNumPerFont = 6;
  static void RegisterType();

  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};
  GradientDirection gradientDirection = GradientDirection::Horizontal;
  bool useEffect = false;
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};
  // The geometry before colouring, made on the first rebuild.
  std::unique_ptr<engine::Mesh> mesh;

  void ModifyMesh(engine::VertexHelper& vh) override;

 private:
  std::vector<engine::UIVertex> vertices_;
};
