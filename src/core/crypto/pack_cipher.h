// The key choices of the pack tool's cipher verbs: a file kind's purpose word
// (the key text EncryptConfig builds) or a raw key text, with or without the
// magic header.
#pragma once

#include <optional>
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
};
