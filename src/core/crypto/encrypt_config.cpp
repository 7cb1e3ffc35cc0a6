/*
 * Wraps data in the enciphered-file envelope and takes it out again. Encrypt enciphers first and
 * then puts the header in front; Decrypt skips the header and deciphers the rest. Both get their
 * key text from GetKey, so word and header choice must match on the two sides, and a changed magic
 * header changes the keys as well.
 */
#include "core/crypto/encrypt_config.h"

#include "nox/build_settings.h"
#include "platform/codec/utf.h"
#include "platform/codec/xxtea.h"
#include "platform/console/console.h"
#include "platform/text/format.h"

namespace {

// sizeof also counts the literal's closing null, which is not part of the header.
constexpr std::size_t kHeaderSize = sizeof(nox::settings::kMagicHeader) - 1;
static_assert(kHeaderSize == 24, "the magic header is 24 bytes");

}  // namespace

const engine::Bytes& EncryptConfig::MagicCode() {
  static const engine::Bytes code = engine::ToBytes(nox::settings::kMagicHeader);
  return code;
}

const std::string& EncryptConfig::MagicCodeStr() {
  static const std::string text = engine::Utf8FromBytes(MagicCode());
  return text;
}

std::string_view EncryptConfig::Salt() { return nox::settings::kCipherSalt; }

std::string EncryptConfig::GetKey(std::string_view word) {
  std::string key;
  // The 2 allows one character for each separator; it is only a capacity hint, so a longer one
  // still works.
  key.reserve(Salt().size() + word.size() + MagicCodeStr().size() + 2);
  key.append(Salt()).append(nox::settings::kKeySeparator).append(word);
  key.append(nox::settings::kKeySeparator).append(MagicCodeStr());
  return key;
}

engine::Bytes EncryptConfig::AddMagicHeader(engine::ByteView bytes) {
  engine::Bytes out = MagicCode();
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

engine::Bytes EncryptConfig::RemoveMagicHeader(engine::ByteView bytes) {
  if (bytes.size() <= kHeaderSize) return {bytes.begin(), bytes.end()};
  return {bytes.begin() + kHeaderSize, bytes.end()};
}

std::optional<engine::Bytes> EncryptConfig::Decrypt(engine::ByteView file, std::string_view word, bool with_header) {
  // A file of 24 bytes or fewer is deciphered whole, as in RemoveMagicHeader; one of 25 leaves a
  // one-byte body.
  const engine::ByteView body = with_header && file.size() > kHeaderSize ? file.subspan(kHeaderSize) : file;
  auto plain = engine::Xxtea::Decrypt(body, GetKey(word));
  if (!plain) {
    engine::Console::Warning(engine::Format(
        "Failed to decipher {0} bytes: the length word does not fit the body (wrong key or damaged data)", file.size()));
  }
  return plain;
}

engine::Bytes EncryptConfig::Encrypt(engine::ByteView plain, std::string_view word, bool with_header) {
  engine::Bytes body = engine::Xxtea::Encrypt(plain, GetKey(word));
  return with_header ? AddMagicHeader(body) : body;
}
