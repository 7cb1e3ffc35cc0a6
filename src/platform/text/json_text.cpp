/*
 * Scans the text once, tracking only strings and nesting depth, and leaves all other syntax to the
 * real parser.
 */
#include "platform/text/json_text.h"

namespace engine {

void CheckJsonText(std::string_view text) {
  using parse_error = nlohmann::json::parse_error;
  bool in_string = false;
  bool escaped = false;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Comes before the string handling, so a NUL inside a string is refused too.
    if (c == '\0') throw parse_error::create(101, i + 1, "a NUL byte is not JSON text", nullptr);
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        throw parse_error::create(101, i + 1, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                  nullptr);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
}

}  // namespace engine
