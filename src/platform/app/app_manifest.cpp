/*
 * Reads the package's manifest in stages, from file to text to JSON to scene path, and stops at
 * the first stage that fails. Each failure goes through one helper, which logs it, fills the
 * caller's `error` if given, and yields nullopt.
 */
#include "platform/app/app_manifest.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"
#include "platform/text/json_text.h"

namespace engine {

std::optional<AppManifest> AppManifest::Read(const std::filesystem::path& app_package, std::string* error) {
  const std::filesystem::path file = app_package / kFileName;
  auto fail = [&](const std::string& why) -> std::optional<AppManifest> {
    const std::string message = "AppManifest: '" + file.string() + "' " + why;
    Console::Error(message);
    if (error) *error = message;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  const std::optional<nlohmann::json> parsed = TryParseJsonText(text, &why);
  if (!parsed) return fail("is not valid JSON: " + why);
  const nlohmann::json& json = *parsed;
  if (!json.is_object()) return fail("is not a JSON object");
  const auto scene = json.find("firstScene");
  // The order matters: the type is checked before get<std::string>, which throws on a JSON value
  // that is not a string.
  if (scene == json.end() || !scene->is_string() || scene->get<std::string>().empty())
    return fail("has no \"firstScene\" text");
  const std::optional<std::string> safe = SafeRelativePath(scene->get<std::string>());
  if (!safe || safe->empty()) return fail("names a first scene outside the package: " + scene->dump());
  // Stores the path as SafeRelativePath returned it, not the manifest's raw text.
  return AppManifest{*safe};
}

}  // namespace engine
