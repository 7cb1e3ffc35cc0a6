// A UI text element: the text it shows. Headless, nothing is laid out.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace engine {

class Text : public Behaviour {
 public:
  const std::string& text() const { return text_; }
  void set_text(const std::string& text) { text_.assign(text); }

 private:
  std::string text_;
};

}  // namespace engine
