/*
 * Creates download folders, computes MD5 digests as hex text and restores the downloader's
 * tunables. DownloadArgs keeps no body itself: its length and bytes are fetched from the handler
 * on each call.
 */
#include "update/download/downloader_def.h"

#include <stdexcept>
#include <vector>

#include "platform/codec/digest.h"
#include "update/download/tz_download_handler_script.h"

namespace fs = std::filesystem;

// With only "a" present, "a/b/c" makes a/b and then a/b/c and answers a/b/c. File system errors
// are not reported, so an empty answer can also mean that creation failed.
std::optional<fs::path> DownloaderDef::createFolders(const std::string& filefullpath) {
  std::error_code ec;
  if (fs::is_regular_file(filefullpath, ec)) return std::nullopt;
  std::string path = filefullpath;
  for (char& c : path) c = c == '\\' ? '/' : c;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty parts are kept: "/data/x" splits into "", "data" and "x", so joining them again restores
  // the leading slash.
  for (;;) {
    const std::size_t at = path.find('/', start);
    parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  std::optional<fs::path> last;
  // The first part is taken as given and never created: it is the empty root, a drive, or a
  // relative folder that must already exist.
  std::string sofar = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    sofar += "/" + parts[i];
    // A doubled or trailing slash yields an empty part, which names no new folder.
    if (parts[i].empty() || fs::exists(sofar, ec)) continue;
    if (fs::create_directory(sofar, ec)) last = fs::path(sofar);
  }
  return last;
}

std::string DownloaderDef::GetMD5HashFromFile(const std::string& fileName) {
  std::string error;
  const auto digest = engine::Digest::OfFile(engine::DigestKind::Md5, fileName, &error);
  if (!digest) throw std::runtime_error("GetMD5HashFromFile() fail,error:" + error);
  return engine::HexLower(*digest);
}

std::string DownloaderDef::GetMD5HashFromBytes(engine::ByteView bytes) {
  return engine::HexLower(engine::Digest::Of(engine::DigestKind::Md5, bytes));
}

// These repeat the initialisers in the header; a changed default has to be changed in both places.
void DownloaderDef::ResetLimits() {
  MAX_CHANNEL_COUNT_LIMIT = 120;
  STATISTICS_DOWNLOAD_SPEED_INTERVAL = 1.0f;
  TASK_HYSTERESIS_CHECK_INTERVAL = 5.0f;
  TASK_HYSTERESIS_CHECK_BYTES = 10240;
  TRANSFER_CONNECT_TIMEOUT = 10;
  TRANSFER_IDLE_TIMEOUT = 20;
  MAX_RESTART_COUNT = 2;
}

int64_t DownloadArgs::getLength() const { return m_Handler ? m_Handler->StreamLength() : 0; }

// Returns a fresh copy each time; for a file download the handler reads the whole file back from
// disk, so avoid repeated calls on large bodies.
engine::Bytes DownloadArgs::downloadBytes() const { return m_Handler ? m_Handler->StreamBytes() : engine::Bytes{}; }
