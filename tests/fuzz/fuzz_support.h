// What the fuzz targets share: a quiet console and one scratch folder per
// process for the readers that take a file path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace fuzz {

inline void Quiet() {
  static const bool quiet = (engine::Console::SetEcho(false), true);
  (void)quiet;
}

// Made on first use, removed when the process exits.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / ("nox-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  // Registered after the path's own destructor, so it runs before it.
  static const bool removed_at_exit = (std::atexit([] {
                                         std::error_code ec;
                                         std::filesystem::remove_all(ScratchFolder(), ec);
                                       }),
                                       true);
  (void)removed_at_exit;
  return folder;
}

// Writes the input as `name` in the scratch folder and answers its path.
inline std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return path;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
