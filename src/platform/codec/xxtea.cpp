/*
 * Runs the XXTEA rounds over 32-bit words and wraps them for byte buffers. One pair of templates
 * holds the rounds, and a small accessor type decides whether the words lie in an array or in
 * little-endian bytes, so both forms give the same result. On the byte path the plain length goes
 * into the last word before enciphering, and after deciphering that word decides whether the
 * result is accepted. Nothing is kept between calls.
 */
#include "platform/codec/xxtea.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9u;

// The key index (p & 3) ^ e stays within 0 to 3, because e is two bits of the sum. Both directions
// must pass the same neighbours, sum and position for a word, or the subtraction in Decipher would
// not undo the addition in Encipher.
inline std::uint32_t Mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::uint32_t p, std::uint32_t e,
                         const Xxtea::Key& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// The cipher's words where they lie: a word array, or a byte buffer read and
// written as little-endian words (a mapped file, an output buffer).
struct WordArray {
  std::uint32_t* v;
  std::uint32_t Get(std::size_t i) const { return v[i]; }
  void Set(std::size_t i, std::uint32_t w) const { v[i] = w; }
};

struct ByteWords {
  std::uint8_t* b;
  std::uint32_t Get(std::size_t i) const {
    std::uint32_t w;
    if constexpr (std::endian::native == std::endian::little) {
      // Copied rather than cast, because `b` need not be aligned for a 32-bit load. The other
      // branch builds the same value: bytes 01 02 03 04 give 0x04030201.
      std::memcpy(&w, b + 4 * i, 4);
    } else {
      w = std::uint32_t{b[4 * i]} | std::uint32_t{b[4 * i + 1]} << 8 | std::uint32_t{b[4 * i + 2]} << 16 |
          std::uint32_t{b[4 * i + 3]} << 24;
    }
    return w;
  }
  void Set(std::size_t i, std::uint32_t w) const {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(b + 4 * i, &w, 4);
    } else {
      for (int k = 0; k < 4; ++k) b[4 * i + k] = static_cast<std::uint8_t>(w >> (8 * k));
    }
  }
};

template <class Words>
void Encipher(Words v, std::size_t n, const Xxtea::Key& key) {
  if (n < 2) return;
  // Short inputs get more rounds: 2 words take 32, while 53 or more take 6.
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  std::uint32_t sum = 0;
  std::uint32_t z = v.Get(n - 1);
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = 0;
    for (; p < n - 1; ++p) {
      const std::uint32_t y = v.Get(p + 1);
      z = v.Get(p) + Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
      v.Set(p, z);
    }
    // The last word's right neighbour wraps round to word 0, which this round has already changed;
    // p has stopped at n - 1.
    const std::uint32_t y = v.Get(0);
    z = v.Get(n - 1) + Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
    v.Set(n - 1, z);
  }
}

template <class Words>
void Decipher(Words v, std::size_t n, const Xxtea::Key& key) {
  if (n < 2) return;
  std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n);
  // Starts from the sum of Encipher's last round, modulo 2^32, and steps back, so the rounds are
  // undone in reverse, each from the last word to the first.
  std::uint32_t sum = rounds * kDelta;
  std::uint32_t y = v.Get(0);
  while (rounds-- > 0) {
    const std::uint32_t e = (sum >> 2) & 3;
    std::size_t p = n - 1;
    for (; p > 0; --p) {
      const std::uint32_t z = v.Get(p - 1);
      y = v.Get(p) - Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
      v.Set(p, y);
    }
    const std::uint32_t z = v.Get(n - 1);
    y = v.Get(0) - Mix(y, z, sum, static_cast<std::uint32_t>(p), e, key);
    v.Set(0, y);
    sum -= kDelta;
  }
}

}  // namespace

Xxtea::Key Xxtea::MakeKey(ByteView key) {
  // Only the first 16 bytes count, so longer keys that share them are equal. The key "ab" gives
  // 0x6261 and three zero words.
  std::uint8_t padded[16] = {};
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 16), padded);
  Key k{};
  for (int i = 0; i < 16; ++i) k[i / 4] |= std::uint32_t{padded[i]} << (8 * (i % 4));
  return k;
}

void Xxtea::EncipherWords(std::span<std::uint32_t> v, const Key& key) { Encipher(WordArray{v.data()}, v.size(), key); }

void Xxtea::DecipherWords(std::span<std::uint32_t> v, const Key& key) { Decipher(WordArray{v.data()}, v.size(), key); }

// For 5 bytes: two words of body and one for the length, 12 bytes.
std::size_t Xxtea::EncryptedSize(std::size_t plain_size) { return plain_size == 0 ? 0 : ((plain_size + 3) / 4 + 1) * 4; }

void Xxtea::EncryptInto(ByteView plain, std::span<std::uint8_t> out, ByteView key) {
  if (plain.empty()) return;
  std::memcpy(out.data(), plain.data(), plain.size());
  // Clears the gap between the text and the length word, so equal input gives equal output
  // whatever `out` held before.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(plain.size()), out.end() - 4, std::uint8_t{0});
  const ByteWords words{out.data()};
  const std::size_t n = out.size() / 4;
  words.Set(n - 1, static_cast<std::uint32_t>(plain.size()));
  Encipher(words, n, MakeKey(key));
}

std::optional<std::size_t> Xxtea::DecryptInPlace(std::span<std::uint8_t> cipher, ByteView key) {
  if (cipher.empty()) return 0;
  const ByteWords words{cipher.data()};
  const std::size_t n = cipher.size() / 4;
  Decipher(words, n, MakeKey(key));
  const long long w = static_cast<long long>(n);
  // With 3 words, lengths 5 to 8 pass, the ones that need exactly two body words. The buffer stays
  // deciphered even when the length is refused.
  const long long m = static_cast<std::int32_t>(words.Get(n - 1));
  // The length word must point into the last-but-one word; a negative one is never valid.
  if (m < 0 || m < 4 * w - 7 || m > 4 * w - 4) return std::nullopt;
  return static_cast<std::size_t>(m);
}

Bytes Xxtea::Encrypt(ByteView plain, ByteView key) {
  Bytes out(EncryptedSize(plain.size()));
  EncryptInto(plain, out, key);
  return out;
}

std::optional<Bytes> Xxtea::Decrypt(ByteView cipher, ByteView key) {
  // A last partial word is padded with zero bytes.
  Bytes words((cipher.size() + 3) / 4 * 4, 0);
  if (!cipher.empty()) std::memcpy(words.data(), cipher.data(), cipher.size());
  const auto size = DecryptInPlace(words, key);
  if (!size) return std::nullopt;
  words.resize(*size);
  return words;
}

}  // namespace engine
