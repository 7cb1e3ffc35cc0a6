/*
 * Decodes integers and strings from a byte span while moving one shared position forward. A string
 * is read as its length, then its bytes, which are cleaned so that the result is well-formed
 * UTF-8. Each length is checked against the bytes left before they are touched.
 */
#include "resources/catalogue/binary_reader.h"

#include <string_view>

namespace nox {

uint8_t BinaryReader::ReadByte() {
  if (pos_ >= data_.size()) throw BinaryReadError("the data ends at byte " + std::to_string(pos_));
  return data_[pos_++];
}

int32_t BinaryReader::ReadInt32() {
  if (Remaining() < 4)
    throw BinaryReadError("the data ends inside an int32 at byte " + std::to_string(pos_));
  uint32_t v = 0;
  // The lowest byte comes first: 01 02 00 00 gives 1 + 2 * 256 = 513. The cast keeps the shift by
  // 24 unsigned.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

uint32_t BinaryReader::Read7BitLength() {
  const std::size_t start = pos_;
  uint32_t value = 0;
  for (int group = 0; group < 5; ++group) {
    const uint8_t b = ReadByte();
    // Four groups fill 28 bits, so the fifth has room for 4 more. A larger byte would overflow 32
    // bits or announce a sixth group.
    if (group == 4 && b > 0x0F)
      throw BinaryReadError("a string length at byte " + std::to_string(start) + " is longer than 5 bytes");
    // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    value |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
    if ((b & 0x80) == 0) {
      if (value > static_cast<uint32_t>(INT32_MAX))
        throw BinaryReadError("a string length at byte " + std::to_string(start) + " is negative");
      return value;
    }
  }
  throw BinaryReadError("a string length at byte " + std::to_string(start) + " is longer than 5 bytes");
}

std::string BinaryReader::ReadString() {
  const std::size_t start = pos_;
  const uint32_t length = Read7BitLength();
  if (length > Remaining())
    throw BinaryReadError("a string at byte " + std::to_string(start) + " needs " + std::to_string(length) +
                          " bytes but only " + std::to_string(Remaining()) + " remain");
  auto bytes = data_.subspan(pos_, length);
  pos_ += length;
  return SanitizeUtf8(bytes);
}

std::string SanitizeUtf8(std::span<const uint8_t> b) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(b.size());
  std::size_t i = 0;
  while (i < b.size()) {
    const uint8_t c = b[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    int need = 0;
    // Narrowed below for four lead bytes: E0 and F0 would otherwise admit overlong forms, ED
    // surrogates, and F4 values above U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < b.size()) {
      const uint8_t low = got == 0 ? lo : 0x80, high = got == 0 ? hi : 0xBF;
      if (b[j] < low || b[j] > high) break;
      ++j;
      ++got;
    }
    if (got == need) {
      out.append(reinterpret_cast<const char*>(b.data() + i), j - i);
    } else {
      out += kReplacement;
    }
    // A byte that broke the sequence is not skipped but looked at afresh: E2 82 41 becomes one
    // U+FFFD followed by 'A'.
    i = j;
  }
  return out;
}

}  // namespace nox
