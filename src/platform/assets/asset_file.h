// Asset files: how a file's ending decides what it holds, and the one loader
// that turns a file's bytes into an asset. Built-in resources and bundle
// entries both come through here, so an asset reads the same from either.
//
//   ".bytes", ".txt", ".json" (and so ".lua.txt")  -> TextAsset (the bytes)
//   ".png"                                          -> Texture2D
//   anything else                                   -> JSON whose "type" names a registered asset class
// Endings compare without regard to case. An asset is named after its file
// without the last ending ("nox/main.lua.txt" -> "main.lua"), as engines name them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/assets/asset_load_context.h"

namespace engine {

enum class AssetFileKind { Text, Image, Json };

AssetFileKind AssetFileKindOf(std::string_view path);
std::string AssetNameOf(std::string_view path);

// The asset held by `bytes`, the contents of the file `path` (with its ending);
// `resolver` gives the other assets its fields reference. Null, with an error
// naming the file and the reason, when the bytes are not a valid asset.
std::shared_ptr<Asset> LoadAssetFromBytes(std::string_view path, std::span<const uint8_t> bytes,
                                          AssetLoadContext::Resolver resolver = {});

}  // namespace engine
