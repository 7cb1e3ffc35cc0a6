// Little-endian writer in the layout BinaryReader reads back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nox {

class BinaryWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteString(std::string_view text);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace nox
