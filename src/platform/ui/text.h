// A UI text element: the text it shows, in its graphic's colour. Headless,
// the layout is a stand-in: every character is a quad of half the font size
// wide and the font size high, laid out on one line from the left, so the
// preferred width is half the font size per character. Changing the text or
// the font size rebuilds the geometry: mesh effects on the object rewrite the
// vertex stream (six vertices per character: top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left), then the rebuild
// callbacks run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/maskable_graphic.h"
#include "platform/ui/vertex_helper.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public MaskableGraphic {
 public:
  static void RegisterType();
  const std::string& text() const { return text_; }
  void set_text(const std::string& text);
  int fontSize() const { return font_size_; }
  void set_fontSize(int size);
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  float preferredWidth() const;
  // Calls `callback` after every geometry rebuild.
  void RegisterDirtyVerticesCallback(std::function<void()> callback) { rebuilt_.push_back(std::move(callback)); }
  // Builds the vertex stream, lets the mesh effects rewrite it, keeps it.
  void Rebuild();
  const std::vector<UIVertex>& vertices() const { return vertices_; }

 private:
  std::string text_;
  int font_size_ = 14;
  std::vector<UIVertex> vertices_;
  VertexHelper helper_;
  std::vector<std::function<void()>> rebuilt_;
};

}  // namespace engine
