// The enciphered-file envelope: a fixed 24-byte magic header followed by an
// XXTEA body, keyed per file kind. The header, the salt, the separator and the
// purpose words are build settings (nox/build_settings.h) so that nox-pack and
// the app always agree; key texts are assembled when needed, never stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

class EncryptConfig {
 public:
  static const engine::Bytes& MagicCode();
  // MagicCode decoded as UTF-8 (ill-formed bytes become U+FFFD).
  static const std::string& MagicCodeStr();
  static std::string_view Salt();

  // Salt + separator + word + separator + MagicCodeStr.
  static std::string GetKey(std::string_view word);

  static engine::Bytes AddMagicHeader(engine::ByteView bytes);
  // The bytes after the first 24, never compared; the input itself when it
  // holds 24 bytes or fewer.
  static engine::Bytes RemoveMagicHeader(engine::ByteView bytes);

  // The whole reader and writer of one enciphered file: header removal,
  // decipher with GetKey(word); and encipher, header. `with_header` false is
  // the start-up script's form. Decrypt logs why it failed and answers none.
  static std::optional<engine::Bytes> Decrypt(engine::ByteView file, std::string_view word, bool with_header = true);
  static engine::Bytes Encrypt(engine::ByteView plain, std::string_view word, bool with_header = true);
};
