/*
 * Reads, replaces and appends whole files. Reading strips a byte-order mark and converts UTF-16 to
 * UTF-8; a file that cannot be opened gives the same empty text as an empty file. Replacing fills
 * a temporary sibling and renames it over the target, while appending writes to the file itself.
 * Both writers send failures through Fail, which logs the path and reason and supplies the false
 * they return.
 */
#include "core/io/file_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/codec/utf.h"
#include "platform/console/console.h"

namespace Nox {
namespace {

bool Fail(std::string_view what, std::string_view path, std::string_view why) {
  engine::Console::Warning(std::string(what) + " '" + std::string(path) + "' failed: " + std::string(why));
  return false;
}

// Pairs bytes into 16-bit units: 41 00 becomes 0x0041 in little-endian order and 0x4100 in
// big-endian order. An odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(big_endian ? (a << 8 | b) : (b << 8 | a));
  }
  return engine::Utf16ToUtf8(units);
}

}  // namespace

std::string FileUtils::ReadFromFile(std::string_view filePath) {
  std::ifstream in{std::string(filePath), std::ios::binary};
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string_view view(bytes);
  // Bytes without a known mark are returned unchanged, with no check that they are UTF-8.
  if (view.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
  if (view.starts_with("\xFF\xFE")) return Utf16ToUtf8(view.substr(2), false);
  if (view.starts_with("\xFE\xFF")) return Utf16ToUtf8(view.substr(2), true);
  return bytes;
}

bool FileUtils::WriteToFile(std::string_view filePath, std::string_view content) {
  const std::string target(filePath);
  std::string temp = target + ".XXXXXX.tmp";
  // The 4 is the length of ".tmp", which mkstemps must leave alone while it fills in the X
  // characters before it.
  const int fd = mkstemps(temp.data(), 4);
  if (fd < 0) return Fail("Writing", filePath, std::strerror(errno));
  // mkstemps opens the file to its owner only, and the rename would carry that mode over to the
  // target.
  fchmod(fd, 0644);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    std::remove(temp.c_str());
    return Fail("Writing", filePath, std::strerror(errno));
  }
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose flushes what is still buffered, so a full disk may show only here; the rename waits for
  // both results.
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (written && closed) std::filesystem::rename(temp, target, ec);
  if (!written || !closed || ec) {
    const std::string why = ec ? ec.message() : std::string(std::strerror(errno));
    std::remove(temp.c_str());
    return Fail("Writing", filePath, why);
  }
  return true;
}

bool FileUtils::AddToFile(std::string_view filePath, std::string_view bytes) {
  std::ofstream out{std::string(filePath), std::ios::binary | std::ios::app};
  if (!out) return Fail("Appending to", filePath, std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check lets an error in the last flush count as a failure too.
  out.close();
  if (!out) return Fail("Appending to", filePath, std::strerror(errno));
  return true;
}

}  // namespace Nox
