/*
 * Parses a JNI method descriptor in one left-to-right scan. ParseJavaDescriptor checks the
 * parentheses and calls ReadToken for each type, sharing one position that moves past each token
 * read.
 */
#include "platform/java/java_descriptor.h"

namespace engine::java {
namespace {

// Reads one field type at `pos`; advances past it. Empty on a malformed token.
std::string ReadToken(std::string_view d, size_t& pos, bool allow_void) {
  // Marks the token's start so that array brackets stay in it: "[[I" comes back whole.
  const size_t start = pos;
  while (pos < d.size() && d[pos] == '[') ++pos;
  if (pos >= d.size()) return {};
  const bool array = pos > start;
  switch (d[pos]) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D':
      ++pos;
      return std::string(d.substr(start, pos - start));
    case 'V':
      if (!allow_void || array) return {};
      ++pos;
      return "V";
    case 'L': {
      const size_t end = d.find(';', pos);
      // Refuses a class name without its semicolon, and the empty name "L;".
      if (end == std::string_view::npos || end == pos + 1) return {};
      pos = end + 1;
      return std::string(d.substr(start, pos - start));
    }
    default:
      return {};
  }
}

}  // namespace

std::optional<JavaDescriptor> ParseJavaDescriptor(std::string_view d) {
  if (d.empty() || d[0] != '(') return std::nullopt;
  JavaDescriptor out;
  size_t pos = 1;
  while (pos < d.size() && d[pos] != ')') {
    std::string token = ReadToken(d, pos, true);
    if (token.empty()) return std::nullopt;
    // "(V)I" therefore yields no parameters.
    if (token != "V") out.params.push_back(std::move(token));
  }
  if (pos >= d.size()) return std::nullopt;
  ++pos;
  out.result = ReadToken(d, pos, true);
  // The result must end the text: "(I)VV" is refused for its extra character.
  if (out.result.empty() || pos != d.size()) return std::nullopt;
  return out;
}

}  // namespace engine::java
