// The app package's manifest, "app.json" at the package's top: what the app
// boots. {"firstScene": "InternalRes/Launcher"} names the built-in scene that
// nox-client loads first (a path below "builtin/" without the ".scene" ending).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct AppManifest {
  static constexpr const char* kFileName = "app.json";

  std::string firstScene;

  // The manifest of the package at `app_package`; nullopt (logged, reason in
  // `error`) when it is missing, not JSON, or names no usable first scene.
  static std::optional<AppManifest> Read(const std::filesystem::path& app_package, std::string* error = nullptr);
};

}  // namespace engine
