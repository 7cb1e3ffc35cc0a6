// Blocking reads of files in the shipped copy. On a player the shipped folder
// may be a URL into the app package, so these go through the blocking web
// reads: an empty error and data on success, an error text and no data on
// failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nox {

struct ShippedText {
  std::string error;
  std::optional<std::string> text;
};

struct ShippedBytes {
  std::string error;
  std::optional<std::vector<uint8_t>> bytes;
};

ShippedText ReadShippedText(const std::string& url);
ShippedBytes ReadShippedBytes(const std::string& url);

// A plain whole-file read; none when the file cannot be opened.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

}  // namespace nox
