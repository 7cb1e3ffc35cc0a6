/*
 * Appends integers and length-prefixed strings to a growing byte buffer, lowest byte or group
 * first.
 */
#include "resources/catalogue/binary_writer.h"

namespace nox {

void BinaryWriter::WriteInt32(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void BinaryWriter::WriteString(std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    // The high bit says that another group follows: 300 is written as AC 02, and 0 as a single 00.
    bytes_.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace nox
