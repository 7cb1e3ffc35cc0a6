#include "resources/config/shipped_read.h"

#include <fstream>
#include <iterator>

namespace nox {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

ShippedBytes ReadShippedBytes(const std::string& url) {
  auto bytes = ReadWholeFile(url);
  if (!bytes) return {"Cannot open " + url, std::nullopt};
  if (bytes->empty()) return {};
  return {"", std::move(bytes)};
}

ShippedText ReadShippedText(const std::string& url) {
  ShippedBytes read = ReadShippedBytes(url);
  if (!read.bytes) return {std::move(read.error), std::nullopt};
  return {"", std::string(read.bytes->begin(), read.bytes->end())};
}

}  // namespace nox
