// Whole-file reads and writes for the framework and the scripts. A file that
// is rewritten is written beside itself and renamed into place, so a failed
// write leaves the old content. Failures are logged and answered with false.
#pragma once

#include <string>
#include <string_view>

namespace Nox {

class FileUtils {
 public:
  // The file as UTF-8 text (a UTF-8 or UTF-16 byte-order mark is honoured);
  // empty when the file does not exist or cannot be read.
  static std::string ReadFromFile(std::string_view filePath);
  // Creates or replaces the file with `content` (UTF-8 text or raw bytes, no byte-order mark).
  static bool WriteToFile(std::string_view filePath, std::string_view content);
  // Appends `bytes`, creating the file when missing.
  static bool AddToFile(std::string_view filePath, std::string_view bytes);
};

}  // namespace Nox
