/*
 * Turns texts, files and raw bytes into upper-case hexadecimal through the engine's digest code.
 * Both file methods share one helper that reports failure as an empty text, so callers should test
 * for empty before comparing digests.
 */
#include "resources/digest/md5_helper.h"

#include <filesystem>

#include "platform/codec/digest.h"
#include "platform/console/console.h"

namespace AssetManager {
namespace {

// The caller's name serves only the log line, so an error points to the public method that was
// used.
std::string FileDigest(engine::DigestKind kind, const std::string& file_name, const char* caller) {
  std::error_code ec;
  // A missing file returns quietly, and the non-throwing overload makes a failed lookup count as
  // missing too.
  if (!std::filesystem::exists(file_name, ec)) return {};
  std::string why;
  const auto digest = engine::Digest::OfFile(kind, file_name, &why);
  if (!digest) {
    engine::Console::Error(std::string("MD5Helper.") + caller + ": cannot read '" + file_name + "': " + why);
    return {};
  }
  return engine::HexUpper(*digest);
}

}  // namespace

std::string MD5Helper::ComputeStringMD5(std::string_view content) {
  return engine::HexUpper(engine::Digest::Of(engine::DigestKind::Md5, engine::AsBytes(content)));
}

std::string MD5Helper::ComputeStringSha1(std::string_view content) {
  return engine::HexUpper(engine::Digest::Of(engine::DigestKind::Sha1, engine::AsBytes(content)));
}

std::string MD5Helper::ComputeFileMD5(const std::string& fileName) {
  return FileDigest(engine::DigestKind::Md5, fileName, "ComputeFileMD5");
}

std::string MD5Helper::ComputeFileSha1(const std::string& fileName) {
  return FileDigest(engine::DigestKind::Sha1, fileName, "ComputeFileSha1");
}

std::string MD5Helper::ByteArrayToHexString(engine::ByteView buf) { return engine::HexUpper(buf); }

}  // namespace AssetManager
