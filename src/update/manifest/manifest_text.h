// Text and file helpers shared by the manifest, journal and update code:
// trimming, TAB fields, line splits, strict numbers and folder listings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nox::manifest {

std::string_view Trim(std::string_view text);
std::vector<std::string_view> SplitFields(std::string_view line, char separator = '\t');
// Lines at "\n", "\r\n" and a lone "\r"; no empty last line for a final break.
std::vector<std::string_view> SplitLines(std::string_view text);
// Decimal with an optional sign, surrounding white space allowed; none otherwise.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
// Every '\' turned into '/'.
std::string ForwardSlashes(std::string_view path);
// Every file below `folder`, with '/' separators; none when it cannot be listed.
std::vector<std::string> FilesUnder(const std::string& folder);
bool PathExists(const std::string& path);

}  // namespace nox::manifest
