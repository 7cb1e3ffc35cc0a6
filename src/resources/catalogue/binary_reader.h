// Little-endian reader over a byte span, in the layout the catalogue files use
// (int32 counts and 7-bit length-prefixed UTF-8 strings).
//
// Every read checks the bytes that remain first and throws BinaryReadError when
// the data ends early, so a caller can validate a count before it reserves
// anything for it. The throw never leaves the catalogue readers: they turn it
// into a logged failure and a null table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace nox {

class BinaryReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> data) : data_(data) {}

  int32_t ReadInt32();
  // A length in 7-bit groups (at most 5 bytes), then that many bytes of UTF-8;
  // invalid sequences decode to U+FFFD.
  std::string ReadString();

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }

 private:
  uint8_t ReadByte();
  uint32_t Read7BitLength();

  std::span<const uint8_t> data_;
  std::size_t pos_ = 0;
};

// Replaces every ill-formed UTF-8 sequence with U+FFFD, one per maximal
// ill-formed subpart, as the standard decoders do.
std::string SanitizeUtf8(std::span<const uint8_t> bytes);

}  // namespace nox
