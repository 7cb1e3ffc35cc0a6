/*
 * Enciphers and deciphers whole files under one choice of key and header. Encipher sizes a buffer
 * with EncipheredSize and fills it through EncipherInto; Decipher finds the body with Body, copies
 * it to a buffer of whole words and works there in place. A caller with its own buffer takes the
 * same steps in the same order.
 */
#include "core/crypto/pack_cipher.h"

#include "core/crypto/encrypt_config.h"
#include "platform/codec/xxtea.h"

#include <algorithm>

namespace {

std::string KeyText(const PackCipher& c) {
  return c.kind == PackCipher::KeyKind::Word ? EncryptConfig::GetKey(c.text) : c.text;
}

}  // namespace

std::size_t PackCipher::EncipheredSize(std::size_t plain_size) const {
  return (header ? EncryptConfig::MagicCode().size() : 0) + engine::Xxtea::EncryptedSize(plain_size);
}

void PackCipher::EncipherInto(engine::ByteView plain, std::span<std::uint8_t> out) const {
  std::size_t body = 0;
  if (header) {
    const engine::Bytes& magic = EncryptConfig::MagicCode();
    std::copy(magic.begin(), magic.end(), out.begin());
    body = magic.size();
  }
  // The temporary key text lives until the end of this statement, so the view of it stays valid
  // throughout the call.
  engine::Xxtea::EncryptInto(plain, out.subspan(body), engine::AsBytes(std::string_view(KeyText(*this))));
}

engine::ByteView PackCipher::Body(engine::ByteView file) const {
  const std::size_t magic = EncryptConfig::MagicCode().size();
  return header && file.size() > magic ? file.subspan(magic) : file;
}

std::optional<std::size_t> PackCipher::DecipherInPlace(std::span<std::uint8_t> buffer, std::string* error) const {
  const auto size = engine::Xxtea::DecryptInPlace(buffer, engine::AsBytes(std::string_view(KeyText(*this))));
  if (!size && error) *error = "does not decipher with this key (wrong key, header choice or damaged data)";
  return size;
}

engine::Bytes PackCipher::Encipher(engine::ByteView plain) const {
  engine::Bytes out(EncipheredSize(plain.size()));
  EncipherInto(plain, out);
  return out;
}

std::optional<engine::Bytes> PackCipher::Decipher(engine::ByteView file, std::string* error) const {
  const engine::ByteView body = Body(file);
  // The cipher works on 32-bit words: a 10-byte body gets a 12-byte buffer whose last two bytes
  // stay zero.
  engine::Bytes buffer(DecipherBufferSize(body.size()), 0);
  std::copy(body.begin(), body.end(), buffer.begin());
  const auto size = DecipherInPlace(buffer, error);
  if (!size) return std::nullopt;
  buffer.resize(*size);
  return buffer;
}
