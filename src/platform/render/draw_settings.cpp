/*
 * Fills and compares the fixed-size tag list, interning names through Shader::PropertyToID so that
 * comparing and indexing work on integers.
 */
#include "platform/render/draw_settings.h"

#include <algorithm>

#include "platform/render/shader.h"

namespace engine {

ShaderTagList::ShaderTagList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (count_ == kCapacity) break;
    ids_[count_++] = Shader::PropertyToID(name);
  }
}

void ShaderTagList::Add(std::string_view name) {
  if (count_ < kCapacity) ids_[count_++] = Shader::PropertyToID(name);
}

bool ShaderTagList::operator==(const ShaderTagList& other) const {
  // Order counts, so {A, B} differs from {B, A}; slots past count_ are not compared.
  return count_ == other.count_ && std::equal(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(count_),
                                              other.ids_.begin());
}

}  // namespace engine
