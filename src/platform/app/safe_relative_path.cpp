/*
 * Splits the path at either kind of slash, keeps the surviving parts on a stack and joins them
 * with '/'. It works on the text alone.
 */
#include "platform/app/safe_relative_path.h"

#include <vector>

namespace engine {

std::optional<std::string> SafeRelativePath(std::string_view path) {
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return std::nullopt;
  if (path.find(':') != std::string_view::npos) return std::nullopt;  // "C:x", "file://x"
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    // Depth is checked at each step: "a/../../b" pops "a", then finds the stack empty and is
    // refused.
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

}  // namespace engine
