/*
 * Every conversion from UTF-8 goes through Next, which turns bytes into one code point at a time
 * and replaces damage with U+FFFD instead of failing. AppendUtf8 is the way back and trusts its
 * caller to pass a valid code point, so Utf16ToUtf8 replaces lone surrogates first.
 */
#include "platform/codec/utf.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at bytes[i]; advances i past it, or past the maximal
// ill-formed subpart (and answers U+FFFD).
char32_t Next(ByteView bytes, std::size_t& i) {
  // The caller guarantees i is in range. At least this byte is consumed, so the callers' loops
  // always advance.
  const std::uint8_t b0 = bytes[i++];
  if (b0 < 0x80) return b0;
  int need;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  char32_t cp;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    // The lead byte narrows the range of the second byte: E0 and F0 exclude overlong forms, ED
    // excludes surrogates, F4 excludes values above U+10FFFF.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < need; ++k) {
    // The offending byte is not consumed, so it starts the next character: E2 82 41 gives U+FFFD
    // and then 'A'.
    if (i >= bytes.size() || bytes[i] < lo || bytes[i] > hi) return kReplacement;
    cp = cp << 6 | (bytes[i++] & 0x3F);
    // The narrowed range applies to the second byte only.
    lo = 0x80;
    hi = 0xBF;
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string Utf8FromBytes(ByteView bytes) {
  std::string out;
  // Only a first guess: a stray byte grows into the three bytes of U+FFFD.
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, Next(bytes, i));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  const ByteView bytes = AsBytes(utf8);
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const char32_t cp = Next(bytes, i);
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00));
      // The low surrogate was used up with the high one.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  const ByteView bytes = AsBytes(utf8);
  std::size_t n = 0;
  // Counts with the same decoder as Utf8ToUtf16, so the result equals that string's size, damaged
  // input included.
  for (std::size_t i = 0; i < bytes.size();) n += Next(bytes, i) < 0x10000 ? 1 : 2;
  return n;
}

}  // namespace engine
