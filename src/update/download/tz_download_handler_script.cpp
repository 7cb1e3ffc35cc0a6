#include "update/download/tz_download_handler_script.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/console/console.h"

namespace fs = std::filesystem;

TzDownloadHandlerScript::TzDownloadHandlerScript(TzDownloader* owner, std::string fullUrl, std::string hashCode,
                                                 std::string fullSavePath, bool checkHashCode, std::size_t bufferSize)
    : m_DownloadSerialId(START_DOWNLOAD_SERIALID++),
      m_Owner(owner),
      m_FullUrl(std::move(fullUrl)),
      m_HashCode(std::move(hashCode)),
      m_FullSavePath(std::move(fullSavePath)),
      m_CheckHashCode(checkHashCode),
      args_(std::make_unique<DownloadArgs>()) {
  if (isDownloadMemory()) memory_.reserve(bufferSize);
  args_->m_DownloadSerialId = m_DownloadSerialId;
  args_->m_FullSavePath = m_FullSavePath;
  args_->m_FullUrl = m_FullUrl;
  args_->m_HashMD5 = m_HashCode;
  args_->m_Handler = this;
}

TzDownloadHandlerScript::~TzDownloadHandlerScript() {
  ReleaseRequest();
  Close();
}

bool TzDownloadHandlerScript::OpenStream(std::string& error) {
  if (isDownloadMemory()) return true;
  Close();
  file_ = std::fopen(PartPath().c_str(), "w+b");
  file_length_ = 0;
  if (!file_) {
    error = "cannot create " + PartPath() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool TzDownloadHandlerScript::Close() {
  if (!file_) return true;
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok) engine::Console::Error("TzDownloadHandlerScript: closing " + PartPath() + " failed: " + std::strerror(errno));
  return ok;
}

bool TzDownloadHandlerScript::Write(engine::ByteView chunk, std::string& error) {
  if (isDownloadMemory()) {
    memory_.insert(memory_.end(), chunk.begin(), chunk.end());
    return true;
  }
  if (!file_ || std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size()) {
    error = "writing " + PartPath() + " failed: " + (file_ ? std::strerror(errno) : "the file is not open");
    return false;
  }
  file_length_ += static_cast<int64_t>(chunk.size());
  return true;
}

bool TzDownloadHandlerScript::CommitFile(std::string& error) {
  if (isDownloadMemory()) return true;
  if (!Close()) {
    error = "closing " + PartPath() + " failed";
    return false;
  }
  std::error_code ec;
  fs::rename(PartPath(), m_FullSavePath, ec);
  if (ec) error = "cannot move " + PartPath() + " to " + m_FullSavePath + ": " + ec.message();
  return !ec;
}

void TzDownloadHandlerScript::DiscardFile() {
  if (isDownloadMemory()) return;
  Close();
  std::error_code ec;
  fs::remove(PartPath(), ec);
}

void TzDownloadHandlerScript::ReleaseRequest() {
  if (!m_Request) return;
  m_Request->Dispose();
  m_Request.reset();
}

int64_t TzDownloadHandlerScript::StreamLength() const {
  if (isDownloadMemory()) return static_cast<int64_t>(memory_.size());
  if (file_) return file_length_;
  std::error_code ec;
  const auto size = fs::file_size(fs::exists(PartPath(), ec) ? PartPath() : m_FullSavePath, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

engine::Bytes TzDownloadHandlerScript::StreamBytes() const {
  if (isDownloadMemory()) return memory_;
  if (file_) std::fflush(file_);
  const std::string path = fs::exists(PartPath()) ? PartPath() : m_FullSavePath;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  engine::Bytes out;
  if (!in) return out;
  uint8_t block[65536];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) out.insert(out.end(), block, block + n);
  std::fclose(in);
  return out;
}
