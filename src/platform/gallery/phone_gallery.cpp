/*
 * Stores image bytes as a file under the gallery folder and reports the outcome through the
 * callback. A save checks the folder and both names before it touches the disk, then writes a
 * temporary file and renames it. Each failure leaves through Fail, which logs the reason as well
 * as reporting it.
 */
#include "platform/gallery/phone_gallery.h"

#include <fstream>
#include <system_error>

#include "platform/app/app_paths.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"

namespace engine {
namespace {

void Fail(const PhoneGallery::Done& done, const std::string& reason) {
  Console::Warning("PhoneGallery: " + reason);
  if (done) done(false, reason);
}

}  // namespace

// The gallery is a sibling of the persistent folder: "/data/files" gives "/data/gallery".
std::filesystem::path PhoneGallery::Folder() {
  const std::string& persistent = AppPaths::persistentFolder();
  if (persistent.empty()) return {};
  return std::filesystem::path(persistent).parent_path() / "gallery";
}

void PhoneGallery::SaveImageToGallery(std::span<const uint8_t> bytes, std::string_view album,
                                      std::string_view filename, const Done& done) {
  const std::filesystem::path root = Folder();
  if (root.empty()) return Fail(done, "cannot save '" + std::string(filename) + "': the app folders are not set up");
  const auto safe_album = SafeRelativePath(album);
  const auto safe_name = SafeRelativePath(filename);
  // An album may hold slashes and so nest folders, but a file name must be a single, non-empty
  // component.
  if (!safe_album || !safe_name || safe_name->empty() || safe_name->find('/') != std::string::npos)
    return Fail(done, "refused to save '" + std::string(filename) + "' in album '" + std::string(album) +
                          "': the name leaves the gallery");
  const std::filesystem::path folder = root / *safe_album;
  const std::filesystem::path target = folder / *safe_name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail(done, "cannot make album folder '" + folder.string() + "': " + ec.message());
  // The suffix is appended to the whole name ("a.png" becomes "a.png.saving") in the same folder,
  // so the rename stays within one directory.
  std::filesystem::path temp = target;
  temp += ".saving";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors on buffered bytes, such as a full disk, which the destructor
    // would swallow.
    if (!out.flush()) {
      std::filesystem::remove(temp, ec);
      return Fail(done, "cannot write '" + temp.string() + "'");
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail(done, "cannot move the image into '" + target.string() + "'");
  }
  if (done) done(true, target.string());
}

}  // namespace engine
