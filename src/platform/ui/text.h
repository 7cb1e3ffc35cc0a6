// A UI text element: the text it shows, in its graphic's colour. Headless,
// nothing is laid out.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  static void RegisterType();
  const std::string& text() const { return text_; }
  void set_text(const std::string& text) { text_.assign(text); }

 private:
  std::string text_;
};

}  // namespace engine
