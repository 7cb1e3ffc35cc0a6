#include "platform/codec/xxtea.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

inline std::uint32_t Mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::uint32_t p, std::uint32_t e,
                         const Xxtea::Key& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Words little-endian, a last partial word padded with zero bytes.
std::vector<std::uint32_t> ToWords(ByteView bytes, std::size_t extra_words) {
  std::vector<std::uint32_t> words((bytes.size() + 3) / 4 + extra_words, 0);
  if constexpr (std::endian::native == std::endian::little) {
    if (!bytes.empty()) std::memcpy(words.data(), bytes.data(), bytes.size());
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= std::uint32_t{bytes[i]} << (8 * (i % 4));
  }
  return words;
}

Bytes ToBytes(const std::vector<std::uint32_t>& words, std::size_t count) {
  Bytes bytes(count);
  if constexpr (std::endian::native == std::endian::little) {
    if (count != 0) std::memcpy(bytes.data(), words.data(), count);
  } else {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
  }
  return bytes;
}

}  // namespace

Xxtea::Key Xxtea::MakeKey(ByteView key) {
  std::uint8_t padded[16] = {};
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 16), padded);
  Key k{};
  for (int i = 0; i < 16; ++i) k[i / 4] |= std::uint32_t{padded[i]} << (8 * (i % 4));
  return k;
}

void Xxtea::EncipherWords(std::span<std::uint32_t> v, const Key& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  std::uint32_t sum = 0;
  std::uint32_t z = v[n - 1];
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n - 1; ++p) {
      const std::uint32_t y = v[p + 1];
      z = v[p] += Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
    }
    const std::uint32_t y = v[0];
    z = v[n - 1] += Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
  }
}

void Xxtea::DecipherWords(std::span<std::uint32_t> v, const Key& key) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v[0];
  while (rounds-- > 0) {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n - 1;
    for (; p > 0; --p) {
      const std::uint32_t z = v[p - 1];
      y = v[p] -= Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
    }
    const std::uint32_t z = v[n - 1];
    y = v[0] -= Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
    sum -= kDelta;
  }
}

Bytes Xxtea::Encrypt(ByteView plain, ByteView key) {
  if (plain.empty()) return {};
  std::vector<std::uint32_t> words = ToWords(plain, 1);
  words.back() = static_cast<std::uint32_t>(plain.size());
  EncipherWords(words, MakeKey(key));
  return ToBytes(words, words.size() * 4);
}

std::optional<Bytes> Xxtea::Decrypt(ByteView cipher, ByteView key) {
  if (cipher.empty()) return Bytes{};
  std::vector<std::uint32_t> words = ToWords(cipher, 0);
  DecipherWords(words, MakeKey(key));
  const long long w = static_cast<long long>(words.size());
  const long long m = static_cast<std::int32_t>(words.back());
  // The length word must point into the last-but-one word; a negative one is never valid.
  if (m < 0 || m < 4 * w - 7 || m > 4 * w - 4) return std::nullopt;
  return ToBytes(words, static_cast<std::size_t>(m));
}

}  // namespace engine
