// JSON text from outside goes through these instead of the reader's own
// parse: that reader takes a NUL byte for the end of its input (so "1" NUL
// "garbage" would pass as 1), and the trees it builds are copied, compared,
// printed and walked by recursive code, so a document nested many thousands
// deep would overflow the stack. Text holding a raw NUL byte (never valid
// JSON) or nesting arrays and objects deeper than kMaxJsonDepth is refused
// with the reader's own parse_error, before anything is built.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for any document a game writes (an object tree spends two
// levels per generation, so scenes may nest 250 objects deep).
inline constexpr int kMaxJsonDepth = 512;

// Throws nlohmann::json::parse_error when the text holds a raw NUL byte or
// nests deeper than kMaxJsonDepth; the text need not be valid otherwise.
void CheckJsonText(std::string_view text);

// Json::parse with CheckJsonText first; throws parse_error.
template <class Json = nlohmann::json>
Json ParseJsonText(std::string_view text) {
  CheckJsonText(text);
  return Json::parse(text.begin(), text.end());
}

// The same without exceptions: nullopt, with the reader's reason in `error`.
template <class Json = nlohmann::json>
std::optional<Json> TryParseJsonText(std::string_view text, std::string* error) {
  try {
    return ParseJsonText<Json>(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
