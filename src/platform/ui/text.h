// A UI text: the string it shows and the font it is set in. Headless, no
// glyphs are laid out.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  static void RegisterType();
  std::string text;
  std::string font;
};

}  // namespace engine
