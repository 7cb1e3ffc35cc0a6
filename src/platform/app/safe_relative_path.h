// Paths that come from outside (scripts, manifests, asset references) name
// files inside a base folder. This normalises such a path and refuses any
// that could leave the base: absolute paths, drive or URL forms, and ".."
// steps that climb above it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The normalised relative form ("a/./b//c" -> "a/b/c", "a/../b" -> "b", '\' read
// as '/'); "" for the base itself; nullopt when the path escapes the base.
std::optional<std::string> SafeRelativePath(std::string_view path);

}  // namespace engine
