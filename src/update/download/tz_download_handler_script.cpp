#include "update/download/tz_download_handler_script.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/codec/digest.h"
#include "platform/engine/thread_pool.h"

namespace fs = std::filesystem;

namespace {

// Bytes a digest may lag behind the transfer before the transfer waits for it.
constexpr std::size_t kMaxDigestBacklog = 32u << 20;
// Bodies up to this size are digested on the transfer thread as they arrive:
// cheaper than handing their bytes over, and ready when the transfer ends.
constexpr uint64_t kInlineDigestLimit = 1u << 20;

}  // namespace

// Digests a body on the thread pool while the transfer thread goes on
// receiving: chunks are queued in arrival order and one pool task at a time
// takes them, so the MD5 of a big file costs no more than its transfer.
class DigestStrand : public std::enable_shared_from_this<DigestStrand> {
 public:
  void Add(engine::ByteView chunk) {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return backlog_ < kMaxDigestBacklog; });
    chunks_.emplace_back(chunk.begin(), chunk.end());
    backlog_ += chunk.size();
    Schedule();
  }
  // All bytes are in: the digest is ready once the queue has been worked off.
  void Finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    Schedule();
  }
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Valid once ready().
  const std::string& hex() const { return hex_; }

 private:
  void Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    engine::ThreadPool::Shared().Post([self = shared_from_this()] { self->Drain(); });
  }
  void Drain() {
    for (;;) {
      engine::Bytes chunk;
      {
        std::lock_guard lock(mutex_);
        if (chunks_.empty()) {
          scheduled_ = false;
          if (finished_ && !ready()) {
            hex_ = engine::HexLower(digest_.Finish());
            ready_.store(true, std::memory_order_release);
          }
          return;
        }
        chunk = std::move(chunks_.front());
        chunks_.pop_front();
      }
      digest_.Update(chunk);
      {
        std::lock_guard lock(mutex_);
        backlog_ -= chunk.size();
      }
      drained_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<engine::Bytes> chunks_;
  std::size_t backlog_ = 0;
  bool scheduled_ = false;
  bool finished_ = false;
  engine::Digest digest_{engine::DigestKind::Md5};
  std::string hex_;
  std::atomic<bool> ready_{false};
};

// Where the transfer thread puts a download's body: the file beside the
// target or the memory buffer, digested on the way when a check is wanted
// (a small body at once, a big or unannounced one by a digest strand).
class DownloadSink final : public engine::DownloadHandler {
 public:
  DownloadSink(std::string partPath, bool digest, std::size_t reserve)
      : part_(std::move(partPath)), digesting_(digest) {
    memory_.reserve(reserve);
  }

  void ReceiveContentLength(uint64_t length) override {
    if (digesting_ && length <= kInlineDigestLimit) inline_.emplace(engine::DigestKind::Md5);
  }
  ~DownloadSink() override {
    if (file_) std::fclose(file_);
  }

  bool ReceiveData(std::span<const std::byte> chunk) override {
    const engine::ByteView bytes(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
    if (part_.empty()) {
      std::lock_guard lock(memory_mutex_);
      memory_.insert(memory_.end(), bytes.begin(), bytes.end());
    } else {
      if (!Open()) return false;
      if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = "writing " + part_ + " failed: " + std::strerror(errno);
        return false;
      }
    }
    if (inline_) {
      inline_->Update(bytes);
    } else if (digesting_) {
      if (!strand_) strand_ = std::make_shared<DigestStrand>();
      strand_->Add(bytes);
    }
    return true;
  }

  bool CompleteContent(bool success) override {
    if (success && digesting_) {
      if (strand_) {
        strand_->Finish();
      } else {
        if (!inline_) inline_.emplace(engine::DigestKind::Md5);
        inline_hex_ = engine::HexLower(inline_->Finish());
      }
    }
    if (part_.empty()) return true;
    bool ok = success && Open();
    if (file_ && std::fclose(file_) != 0 && ok) {
      error_ = "closing " + part_ + " failed: " + std::strerror(errno);
      ok = false;
    }
    file_ = nullptr;
    // Only a file this download made is its to drop (another download of the
    // same target may own the name by now).
    if (!ok && opened_) {
      std::error_code ec;
      fs::remove(part_, ec);
    }
    return ok || !success;
  }

  std::string Error() const override { return error_; }
  // Read once the transfer has ended.
  bool digest_ready() const { return !strand_ || strand_->ready(); }
  std::string digest() const {
    if (strand_) return strand_->ready() ? strand_->hex() : std::string();
    return inline_hex_;
  }
  engine::Bytes memory() const {
    std::lock_guard lock(memory_mutex_);
    return memory_;
  }
  int64_t memory_length() const {
    std::lock_guard lock(memory_mutex_);
    return static_cast<int64_t>(memory_.size());
  }

 private:
  // The file is made when the body starts (or at the end of an empty one), so
  // downloads waiting for a channel hold no open file.
  bool Open() {
    if (file_) return true;
    if (!error_.empty()) return false;
    file_ = std::fopen(part_.c_str(), "w+b");
    if (!file_) error_ = "cannot create " + part_ + ": " + std::strerror(errno);
    opened_ = opened_ || file_ != nullptr;
    return file_ != nullptr;
  }

  std::string part_;
  bool digesting_;
  std::optional<engine::Digest> inline_;
  std::string inline_hex_;
  std::shared_ptr<DigestStrand> strand_;
  std::FILE* file_ = nullptr;
  bool opened_ = false;
  std::string error_;
  mutable std::mutex memory_mutex_;
  engine::Bytes memory_;
};

namespace {

// The transfer owns its handler; the download keeps a view of it.
class SinkHandle final : public engine::DownloadHandler {
 public:
  explicit SinkHandle(std::shared_ptr<DownloadSink> sink) : sink_(std::move(sink)) {}
  bool ReceiveData(std::span<const std::byte> chunk) override { return sink_->ReceiveData(chunk); }
  bool CompleteContent(bool success) override { return sink_->CompleteContent(success); }
  std::string Error() const override { return sink_->Error(); }

 private:
  std::shared_ptr<DownloadSink> sink_;
};

}  // namespace

TzDownloadHandlerScript::TzDownloadHandlerScript(TzDownloader* owner, std::string fullUrl, std::string hashCode,
                                                 std::string fullSavePath, bool checkHashCode, std::size_t bufferSize)
    : m_DownloadSerialId(START_DOWNLOAD_SERIALID++),
      m_Owner(owner),
      m_FullUrl(std::move(fullUrl)),
      m_HashCode(std::move(hashCode)),
      m_FullSavePath(std::move(fullSavePath)),
      m_CheckHashCode(checkHashCode),
      reserve_(bufferSize),
      args_(std::make_unique<DownloadArgs>()) {
  args_->m_DownloadSerialId = m_DownloadSerialId;
  args_->m_FullSavePath = m_FullSavePath;
  args_->m_FullUrl = m_FullUrl;
  args_->m_HashMD5 = m_HashCode;
  args_->m_Handler = this;
}

TzDownloadHandlerScript::~TzDownloadHandlerScript() = default;

void TzDownloadHandlerScript::MakeRequest(const engine::TransferOptions& limits) {
  engine::TransferOptions options = limits;
  options.url = m_FullUrl;
  sink_ = std::make_shared<DownloadSink>(isDownloadFile() ? PartPath() : std::string(), m_CheckHashCode,
                                         isDownloadMemory() ? reserve_ : 0);
  m_Request = std::make_shared<engine::BackgroundTransfer>(std::move(options), std::make_unique<SinkHandle>(sink_));
}

std::string TzDownloadHandlerScript::Digest() const { return sink_ ? sink_->digest() : std::string(); }

bool TzDownloadHandlerScript::DigestReady() const { return !sink_ || sink_->digest_ready(); }

bool TzDownloadHandlerScript::CommitFile(std::string& error) {
  if (isDownloadMemory()) return true;
  std::error_code ec;
  fs::rename(PartPath(), m_FullSavePath, ec);
  if (ec) error = "cannot move " + PartPath() + " to " + m_FullSavePath + ": " + ec.message();
  return !ec;
}

void TzDownloadHandlerScript::DiscardFile() {
  if (isDownloadMemory()) return;
  std::error_code ec;
  fs::remove(PartPath(), ec);
}

void TzDownloadHandlerScript::ReleaseRequest() { m_Request.reset(); }

int64_t TzDownloadHandlerScript::StreamLength() const {
  if (isDownloadMemory()) return sink_ ? sink_->memory_length() : 0;
  std::error_code ec;
  const auto size = fs::file_size(fs::exists(PartPath(), ec) ? PartPath() : m_FullSavePath, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

engine::Bytes TzDownloadHandlerScript::StreamBytes() const {
  if (isDownloadMemory()) return sink_ ? sink_->memory() : engine::Bytes{};
  std::error_code ec;
  std::ifstream in(fs::exists(PartPath(), ec) ? PartPath() : m_FullSavePath, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
