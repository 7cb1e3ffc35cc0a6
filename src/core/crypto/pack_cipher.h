// The key choices of the pack tool's cipher verbs: a file kind's purpose word
// (the key text EncryptConfig builds) or a raw key text, with or without the
// magic header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/codec/bytes.h"

struct PackCipher {
  enum class KeyKind { Word, RawKey };
  KeyKind kind = KeyKind::Word;
  std::string text;
  bool header = true;

  engine::Bytes Encipher(engine::ByteView plain) const;
  // None (and why) when the body does not decipher with this key.
  std::optional<engine::Bytes> Decipher(engine::ByteView file, std::string* error = nullptr) const;

  // The same work on a buffer the caller owns (a mapped output file): no
  // buffer of its own, no copy beyond the one into `out`.
  std::size_t EncipheredSize(std::size_t plain_size) const;
  // `out` holds exactly EncipheredSize(plain.size()) bytes.
  void EncipherInto(engine::ByteView plain, std::span<std::uint8_t> out) const;
  // The enciphered body of a file: what follows the header, if any.
  engine::ByteView Body(engine::ByteView file) const;
  // Bytes a body is deciphered in: its size rounded up to whole words.
  static std::size_t DecipherBufferSize(std::size_t body_size) { return (body_size + 3) / 4 * 4; }
  // Deciphers a body copied into the start of `buffer` (DecipherBufferSize
  // bytes, zero past the body) in place; the plain length, or none (and why).
  std::optional<std::size_t> DecipherInPlace(std::span<std::uint8_t> buffer, std::string* error = nullptr) const;
};
