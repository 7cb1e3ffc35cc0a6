// Reading a clip behaviour's authored fields from a timeline file: a field
// left out keeps its default; one of the wrong kind throws, which fails the
// load of the timeline with the clip type and field named.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace timeline_fields {

template <class V>
void Read(const nlohmann::json& fields, const char* clipType, const char* name, V& out) {
  const auto it = fields.find(name);
  if (it == fields.end()) return;
  const auto fail = [&](const char* kind) {
    throw std::invalid_argument(std::string(clipType) + ": '" + name + "' is not " + kind);
  };
  if constexpr (std::is_same_v<V, bool>) {
    if (!it->is_boolean()) fail("a bool");
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!it->is_string()) fail("a text");
  } else if constexpr (std::is_integral_v<V>) {
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
      fail("a 32-bit whole number");
  } else {
    if (!it->is_number()) fail("a number");
  }
  out = it->get<V>();
}

}  // namespace timeline_fields
