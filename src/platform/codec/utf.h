// UTF-8 and UTF-16 conversions. Text is UTF-8 everywhere; UTF-16 appears only
// where something counts UTF-16 code units. Ill-formed input never fails: each
// maximal ill-formed subsequence becomes one U+FFFD, as decoders of the
// platforms we mirror do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

namespace engine {

// `bytes` decoded as UTF-8 and written back as well-formed UTF-8.
std::string Utf8FromBytes(ByteView bytes);
inline std::string Utf8Sanitize(std::string_view text) { return Utf8FromBytes(AsBytes(text)); }

std::u16string Utf8ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16 code units that `utf8` decodes to.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace engine
