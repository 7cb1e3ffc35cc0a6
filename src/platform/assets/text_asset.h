// A text asset: the bytes of a ".bytes", ".txt", ".json" or ".lua.txt" file,
// readable as bytes or as UTF-8 text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"

namespace engine {

class TextAsset : public Asset {
 public:
  NOX_ASSET_CLASS();

  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

  std::string_view text() const { return bytes_; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
  }

 private:
  std::string bytes_;
};

}  // namespace engine
