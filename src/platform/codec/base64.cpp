/*
 * Encode packs three bytes into a 24-bit number and writes it as four 6-bit digits; Decode gathers
 * four digits and reverses this. Both treat a short last group as if zero bits filled it, and the
 * padding count tells how many bytes are real.
 */
#include "platform/codec/base64.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string Base64::Encode(ByteView bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" is 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
    const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes remain. A lone "M" becomes 0x4D0000, digits 19 and 16, so "TQ==".
    const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  int group[4];
  int filled = 0;
  int padding = 0;
  bool ended = false;
  for (const char c : text) {
    if (IsSpace(c)) continue;
    // After a padded group only whitespace may follow.
    if (ended) return std::nullopt;
    if (c == '=') {
      // One digit carries 6 bits, less than a byte, so padding can start only at the third place.
      if (filled < 2) return std::nullopt;
      ++padding;
      group[filled++] = 0;
    } else {
      // Rejects a digit after padding within a group, as in "TQ=A".
      if (padding > 0) return std::nullopt;
      const int v = Value(c);
      if (v < 0) return std::nullopt;
      group[filled++] = v;
    }
    if (filled == 4) {
      const std::uint32_t v = static_cast<std::uint32_t>(group[0] << 18 | group[1] << 12 | group[2] << 6 | group[3]);
      out.push_back(static_cast<std::uint8_t>(v >> 16));
      // "TQ==" has padding 2 and yields one byte; padding 1 yields two.
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(v));
      ended = padding > 0;
      filled = 0;
    }
  }
  // Leftover digits mean the text stopped inside a group.
  if (filled != 0) return std::nullopt;
  return out;
}

}  // namespace engine
