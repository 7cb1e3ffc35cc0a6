/*
 * Turns a file's bytes into a named asset by choosing a reader from the path's ending. Text is
 * copied as it is, images are decoded, and the rest goes to LoadJson, which looks up the "type"
 * member in AssetTypes and lets that type build itself. Failures found here go through Fail, which
 * logs the path and reason and gives null.
 */
#include "platform/assets/asset_file.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <nlohmann/json.hpp>

#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "platform/console/console.h"
#include "platform/text/json_text.h"

namespace engine {
namespace {

std::string_view FileName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string LowerEnding(std::string_view path) {
  // Looking only at the file name keeps a dot in a folder from counting: "v1.2/readme" has no
  // ending.
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  std::string ending(dot == std::string_view::npos ? std::string_view{} : name.substr(dot));
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char may hold for bytes above 127.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

std::shared_ptr<Asset> Fail(std::string_view path, const std::string& why) {
  Console::Error("Asset '" + std::string(path) + "' cannot be loaded: " + why);
  return nullptr;
}

std::shared_ptr<Asset> LoadJson(std::string_view path, std::span<const uint8_t> bytes,
                                AssetLoadContext::Resolver resolver) {
  std::string why;
  const std::optional<nlohmann::json> parsed =
      TryParseJsonText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &why);
  if (!parsed) return Fail(path, "not valid JSON: " + why);
  const nlohmann::json& json = *parsed;
  if (!json.is_object()) return Fail(path, "not a JSON object");
  const auto type_member = json.find("type");
  if (type_member == json.end() || !type_member->is_string()) return Fail(path, "no \"type\" member");
  const std::string type_name = type_member->get<std::string>();
  const AssetType* type = AssetTypes::Find(type_name);
  if (!type) return Fail(path, "unknown asset type \"" + type_name + "\"");
  // Registered types without a JSON reader, such as abstract bases, stop here; calling the empty
  // function would throw.
  if (!type->from_json) return Fail(path, "asset type \"" + type_name + "\" is not read from JSON");
  AssetLoadContext context{std::string(path), std::move(resolver)};
  // Type readers may use throwing JSON accessors, so a wrong member type inside the body becomes a
  // logged failure instead of leaving the loader.
  try {
    std::shared_ptr<Asset> asset = type->from_json(json, context);
    if (!asset) return Fail(path, "its \"" + type_name + "\" body is not valid");
    return asset;
  } catch (const std::exception& e) {
    return Fail(path, "its \"" + type_name + "\" body is not valid: " + e.what());
  }
}

}  // namespace

AssetFileKind AssetFileKindOf(std::string_view path) {
  const std::string ending = LowerEnding(path);
  // ".json" counts as plain text; typed JSON assets are the files with some other ending.
  if (ending == ".bytes" || ending == ".txt" || ending == ".json") return AssetFileKind::Text;
  if (ending == ".png") return AssetFileKind::Image;
  return AssetFileKind::Json;
}

std::string AssetNameOf(std::string_view path) {
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  // A leading dot is part of the name: ".png" stays ".png" rather than becoming empty.
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::shared_ptr<Asset> LoadAssetFromBytes(std::string_view path, std::span<const uint8_t> bytes,
                                          AssetLoadContext::Resolver resolver) {
  std::shared_ptr<Asset> asset;
  switch (AssetFileKindOf(path)) {
    case AssetFileKind::Text:
      asset = std::make_shared<TextAsset>(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      break;
    case AssetFileKind::Image: {
      auto texture = std::make_shared<Texture2D>(0, 0);
      std::string why;
      if (!texture->TryLoadImage(bytes, why)) return Fail(path, "not a PNG image: " + why);
      asset = std::move(texture);
      break;
    }
    case AssetFileKind::Json:
      asset = LoadJson(path, bytes, std::move(resolver));
      break;
  }
  // The name is set last and replaces one the type's reader may have given.
  if (asset) asset->set_name(AssetNameOf(path));
  return asset;
}

}  // namespace engine
