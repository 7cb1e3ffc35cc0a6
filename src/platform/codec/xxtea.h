// XXTEA (corrected block TEA) in the common byte-array form: the plain bytes
// packed little-endian into 32-bit words, zero-padded, plus one word holding
// the plain length. The key is the first 16 bytes of the key given, padded
// with zero bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/codec/bytes.h"

namespace engine {

class Xxtea {
 public:
  using Key = std::array<std::uint32_t, 4>;

  static Key MakeKey(ByteView key);

  // The raw cipher over a word array (nothing happens to fewer than two words).
  static void EncipherWords(std::span<std::uint32_t> words, const Key& key);
  static void DecipherWords(std::span<std::uint32_t> words, const Key& key);

  // The enciphered length of `plain_size` bytes (0 for none).
  static std::size_t EncryptedSize(std::size_t plain_size);
  // Enciphers `plain` into `out` (exactly EncryptedSize bytes, apart from
  // `plain`): one copy, then the cipher works in place.
  static void EncryptInto(ByteView plain, std::span<std::uint8_t> out, ByteView key);
  // Deciphers a whole number of words in place; the plain length (the plain
  // bytes are the buffer's first ones), or none as Decrypt says.
  static std::optional<std::size_t> DecryptInPlace(std::span<std::uint8_t> cipher, ByteView key);

  // Empty in, empty out.
  static Bytes Encrypt(ByteView plain, ByteView key);
  static Bytes Encrypt(ByteView plain, std::string_view key) { return Encrypt(plain, AsBytes(key)); }

  // None when the deciphered length word does not fit the body: a wrong key or
  // damaged data. Empty in, empty out.
  static std::optional<Bytes> Decrypt(ByteView cipher, ByteView key);
  static std::optional<Bytes> Decrypt(ByteView cipher, std::string_view key) { return Decrypt(cipher, AsBytes(key)); }
};

}  // namespace engine
