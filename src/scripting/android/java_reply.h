// The text of a reply from the Java side: the request text, the separator
// (`MD5_KEY`, a build setting) and the result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Cuts `param` at every separator and drops the empty pieces; the pair of
// request and result when exactly two pieces remain, else none.
std::optional<std::pair<std::string, std::string>> SplitJavaReply(std::string_view param, std::string_view separator);
