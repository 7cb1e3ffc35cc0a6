/*
 * Cuts the reply into non-empty pieces and accepts it only when exactly two remain, so a doubled,
 * leading or trailing separator does not spoil it.
 */
#include "scripting/android/java_reply.h"

#include <vector>

std::optional<std::pair<std::string, std::string>> SplitJavaReply(std::string_view param, std::string_view separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= param.size()) {
    // An empty separator would match at every position without moving `start` on; treated as not
    // found, it leaves at most one piece.
    const size_t at = separator.empty() ? std::string_view::npos : param.find(separator, start);
    const size_t end = at == std::string_view::npos ? param.size() : at;
    if (end > start) pieces.push_back(param.substr(start, end - start));
    if (at == std::string_view::npos) break;
    start = at + separator.size();
    if (pieces.size() > 2) return std::nullopt;
  }
  if (pieces.size() != 2) return std::nullopt;
  return std::pair{std::string(pieces[0]), std::string(pieces[1])};
}
