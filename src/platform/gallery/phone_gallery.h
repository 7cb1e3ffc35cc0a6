// The phone-gallery plug-in: saves image bytes into a named album. Headless,
// the gallery is the folder "gallery" of the data folder, one sub-folder per
// album. Album and file names come from the scripts and stay inside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class PhoneGallery {
 public:
  // (success, the saved file's path or the failure's reason)
  using Done = std::function<void(bool success, const std::string& path)>;

  // Reports through `done` before returning; the file is written beside its
  // place and renamed in, so a failed save leaves no half-written image.
  static void SaveImageToGallery(std::span<const uint8_t> bytes, std::string_view album, std::string_view filename,
                                 const Done& done);

  // <data folder>/gallery, or "" before the app folders are configured.
  static std::filesystem::path Folder();
};

}  // namespace engine
