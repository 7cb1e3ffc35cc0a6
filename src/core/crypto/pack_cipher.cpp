#include "core/crypto/pack_cipher.h"

#include "core/crypto/encrypt_config.h"
#include "platform/codec/xxtea.h"

namespace {

std::string KeyText(const PackCipher& c) {
  return c.kind == PackCipher::KeyKind::Word ? EncryptConfig::GetKey(c.text) : c.text;
}

}  // namespace

engine::Bytes PackCipher::Encipher(engine::ByteView plain) const {
  engine::Bytes body = engine::Xxtea::Encrypt(plain, KeyText(*this));
  return header ? EncryptConfig::AddMagicHeader(body) : body;
}

std::optional<engine::Bytes> PackCipher::Decipher(engine::ByteView file, std::string* error) const {
  const engine::Bytes body = header ? EncryptConfig::RemoveMagicHeader(file) : engine::Bytes(file.begin(), file.end());
  auto plain = engine::Xxtea::Decrypt(body, KeyText(*this));
  if (!plain && error) *error = "does not decipher with this key (wrong key, header choice or damaged data)";
  return plain;
}
