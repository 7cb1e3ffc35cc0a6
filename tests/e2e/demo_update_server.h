// What the demo's update tests share: the bundle that the published version
// changes, whole-file reads, the demo packed with its update server folder
// and the launch argument that points the fishing game at a server.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// The bundle the published 1.1 changes against the shipped copy.
inline constexpr const char* kChangedBundle = "fishing/items.bundle";

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& file);

// Packs the demo into `app` with its update server folder at `server`;
// false (and a test failure) when nox-pack fails.
bool PackDemoServer(const std::filesystem::path& server, const std::filesystem::path& app);

// The app configuration argument: fishing (game 46) updating from `url` to
// `version`, quitting after five frames.
std::string UpdateLaunchArg(const std::string& url, const std::string& version);

}  // namespace e2e
