/*
 * Turns the text of module lists and patch descriptions into checked values, and holds the path
 * and name rules the updater applies before it builds a path. Both parsers cut their text into
 * lines first, then trim and split each line. Neither throws for bad content: the outcome comes
 * back in a result struct, whose optional is filled only when the whole text was accepted.
 */
#include "update/module/module_list.h"

#include <filesystem>
#include <vector>

#include "platform/console/console.h"
#include "update/manifest/manifest_text.h"

namespace nox::module {
namespace {

using nox::manifest::ParseInt32;
using nox::manifest::SplitFields;
using nox::manifest::Trim;

// Lines split at "\n" only, as the lists are written; each line is trimmed later.
std::vector<std::string_view> SplitAtNewline(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The bound includes text.size(), so "a\n" gives "a" and an empty last line, and an empty text
  // gives one empty line.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::optional<ModuleVersion> ParseVersionLine(std::string_view line) {
  const auto fields = SplitFields(Trim(line));
  if (fields.size() < 2) return std::nullopt;
  const auto major = ParseInt32(Trim(fields[0]));
  const auto minor = ParseInt32(Trim(fields[1]));
  if (!major || !minor) return std::nullopt;
  return ModuleVersion{*major, *minor};
}

}  // namespace

bool IsInsideRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos) {
    return false;
  }
  // A ".." part is refused wherever it stands, so "a/../b" fails although it would stay inside the
  // folder.
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "..") return false;
  }
  return true;
}

bool IsModuleName(std::string_view name) {
  // The "." test is needed because that name passes the path rule yet means the source folder
  // itself.
  return IsInsideRelative(name) && name.find('/') == std::string_view::npos && name != ".";
}

ModuleListResult ParseModuleList(std::string_view text, const std::string& where) {
  ModuleListResult result;
  const auto lines = SplitAtNewline(text);
  const auto version = lines.empty() ? std::nullopt : ParseVersionLine(lines[0]);
  if (!version) {
    result.bad_version = true;
    return result;
  }
  ModuleFiles files;
  files.version = *version;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto fields = SplitFields(Trim(lines[i]));
    // Lines with fewer than two fields, such as the empty one after a final newline, are passed
    // over without a warning.
    if (fields.size() < 2) continue;
    const std::string path(Trim(fields[1]));
    if (!IsInsideRelative(path)) {
      engine::Console::Warning(where + ": entry '" + path + "' leaves the source folder; skipped");
      continue;
    }
    // A repeated path fails the whole list: files stays empty, so no caller can work with half of
    // it.
    if (!files.tokens.try_emplace(path, std::string(Trim(fields[0]))).second) {
      result.error = where + ": the path " + path + " is listed twice";
      engine::Console::Error(result.error);
      return result;
    }
  }
  result.files = std::move(files);
  return result;
}

PatchDescriptionResult ParsePatchDescription(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (const char c : text) {
    // Every carriage return goes, so texts with Windows line ends parse the same way.
    if (c != '\r') clean.push_back(c);
  }
  const auto lines = SplitAtNewline(clean);
  if (lines.size() < 2) return {std::nullopt, "[更新]解析字符串出错 1"};
  const std::string_view first = Trim(lines[0]);
  const std::size_t colon1 = first.find(':');
  if (colon1 == std::string_view::npos) return {std::nullopt, "[更新]解析字符串出错 2"};
  const std::string_view second = Trim(lines[1]);
  const std::size_t colon2 = second.find(':');
  if (colon2 == std::string_view::npos) return {std::nullopt, "[更新]解析字符串出错 3"};
  // The length field is cut at the next ':' as the fields are split there.
  std::string_view length_text = first.substr(colon1 + 1);
  // With "size:2048:x" this leaves "2048"; without a second colon find gives npos and the whole
  // rest is kept. The label before the first colon is not checked.
  length_text = length_text.substr(0, length_text.find(':'));
  const auto length = nox::manifest::ParseInt64(length_text);
  if (!length) return {std::nullopt, "[更新]解析字符串出错 2"};
  std::string_view md5 = second.substr(colon2 + 1);
  md5 = md5.substr(0, md5.find(':'));
  return {PatchDescription{*length, std::string(Trim(md5))}, {}};
}

std::string PatchName(const std::string& module, int32_t major, int32_t minor) {
  // ("ui", 2, 5) gives "ui_2_5", the stem of the patch's .txt and .zip names and of its extraction
  // folder.
  return module + "_" + std::to_string(major) + "_" + std::to_string(minor);
}

}  // namespace nox::module
