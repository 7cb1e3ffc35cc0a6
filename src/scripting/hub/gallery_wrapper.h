// Saves a screenshot or PNG bytes to the phone gallery through the gallery
// plug-in. Callbacks take (success, text): the saved path, or the file name
// when the capture gave no image.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class GalleryWrapper {
 public:
  using Callback = std::function<void(bool success, const std::string& text)>;

  // Captures the frame presented at the end of this frame (on a routine of
  // EnvHelper::MainBehaviour), encodes it as PNG and saves it.
  static void SaveScreenshotToGallery(const std::string& album, const std::string& filename, Callback callback);
  static void SaveImageToGallery(std::span<const uint8_t> mediaBytes, const std::string& album,
                                 const std::string& filename, Callback callback);
};
