/*
 * Inserts text into the buffer at a UTF-16 position by converting the whole buffer to UTF-16 and
 * back, so the cost grows with its length.
 */
#include "core/util/string_buff.h"

#include <stdexcept>

#include "platform/codec/utf.h"

namespace Nox {

void StringBuff::Inert(int index, std::string_view s) {
  std::u16string units = engine::Utf8ToUtf16(_sb);
  // An index equal to the length is allowed and appends.
  if (index < 0 || static_cast<std::size_t>(index) > units.size()) {
    throw std::out_of_range("StringBuff.Inert: position " + std::to_string(index) + " is outside the text of " +
                            std::to_string(units.size()) + " characters");
  }
  units.insert(static_cast<std::size_t>(index), engine::Utf8ToUtf16(s));
  _sb = engine::Utf16ToUtf8(units);
}

}  // namespace Nox
