/*
 * Wraps the blocking web reads in result structs with an empty error on success, and adds a stream
 * read for plain paths.
 */
#include "resources/config/shipped_read.h"

#include <fstream>
#include <iterator>

#include "core/web/web_request_utility.h"

namespace nox {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  // Binary mode keeps line ends untouched. An empty file gives an empty vector, not none.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

ShippedBytes ReadShippedBytes(const std::string& url) {
  auto [error, bytes] = WebRequestUtility::GetBytes(url);
  return {error.value_or(""), std::move(bytes)};
}

ShippedText ReadShippedText(const std::string& url) {
  auto [error, text] = WebRequestUtility::GetSync(url);
  return {error.value_or(""), std::move(text)};
}

}  // namespace nox
