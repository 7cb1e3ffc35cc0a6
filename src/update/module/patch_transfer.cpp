/*
 * Fetches the patch archives into the cache folder on a pool thread. Start posts Run, which hands
 * the patches in order to Fetch; Fetch opens the archive and lets an ArchiveSink write the
 * response body into it while counting bytes. A failure goes through Fail, which raises the stop
 * flag that ends Run's loop.
 */
#include "update/module/patch_transfer.h"

#include <filesystem>
#include <fstream>

#include "platform/console/console.h"
#include "platform/engine/thread_pool.h"
#include "platform/net/http_client.h"

namespace nox::module {
namespace {

namespace fs = std::filesystem;

// Writes each chunk at the stream's position and counts it.
class ArchiveSink : public engine::DownloadHandler {
 public:
  ArchiveSink(std::fstream& file, std::atomic<int64_t>& done)
      : DownloadHandler(PatchTransfer::kChunkBytes), file_(file), done_(done) {}

  bool ReceiveData(std::span<const std::byte> chunk) override {
    file_.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // Returning false reports the failed write to the client; the text kept in error_ is what
    // Fetch prefers as the reason.
    if (!file_) {
      error_ = "writing the archive failed";
      return false;
    }
    done_.fetch_add(static_cast<int64_t>(chunk.size()), std::memory_order_relaxed);
    return true;
  }
  bool CompleteContent(bool success) override {
    // Buffered bytes reach the disk here, so a full disk shows up as a failure before the transfer
    // counts as complete.
    file_.flush();
    if (success && !file_) {
      error_ = "writing the archive failed";
      return false;
    }
    return true;
  }
  std::string Error() const override { return error_; }

 private:
  std::fstream& file_;
  std::atomic<int64_t>& done_;
  std::string error_;
};

}  // namespace

PatchTransfer::PatchTransfer(std::string baseUrl, std::string cacheFolder, std::vector<Patch> patches)
    : base_url_(std::move(baseUrl)), cache_folder_(std::move(cacheFolder)), patches_(std::move(patches)) {}

std::shared_ptr<PatchTransfer> PatchTransfer::Start(std::string baseUrl, std::string cacheFolder,
                                                    std::vector<Patch> patches) {
  auto job = std::make_shared<PatchTransfer>(std::move(baseUrl), std::move(cacheFolder), std::move(patches));
  engine::ThreadPool::Shared().Post([job] { job->Run(); });
  return job;
}

void PatchTransfer::Run() {
  for (const Patch& patch : patches_) {
    // Once a patch failed the rest would only be fetched to be thrown away.
    if (stopped()) break;
    Fetch(patch);
  }
}

void PatchTransfer::Fetch(const Patch& patch) {
  // The archive is already whole, so no request is made; its bytes are not added to bytes_done_,
  // which counts received bytes only.
  if (patch.start == patch.total) {
    finished_.fetch_add(1, std::memory_order_release);
    return;
  }
  std::error_code ec;
  fs::create_directories(cache_folder_, ec);
  const std::string path = cache_folder_ + "/" + patch.name + ".zip";
  const bool resume = fs::exists(path, ec);
  // Opening with in and out keeps the cached bytes but needs an existing file; a new archive is
  // therefore created with trunc.
  std::fstream file(path, resume ? std::ios::binary | std::ios::in | std::ios::out
                                 : std::ios::binary | std::ios::out | std::ios::trunc);
  if (!file) return Fail(patch.name, "cannot open " + path + " for writing");
  // With 300 bytes cached, the range starts at byte 300 and writing does too, so the new bytes
  // join on without a gap.
  if (resume) file.seekp(patch.start);

  engine::HttpClientOptions options;
  options.connect_timeout_seconds = kTimeoutSeconds;
  options.idle_timeout_seconds = kTimeoutSeconds;
  engine::HttpClient client(options);
  std::optional<engine::HttpRange> range;
  if (patch.start > 0) range = engine::HttpRange{static_cast<uint64_t>(patch.start), std::nullopt};
  ArchiveSink sink(file, bytes_done_);
  const engine::HttpResponse response = client.Get(base_url_ + patch.name + ".zip", range, sink);
  file.close();
  if (!response.ok()) {
    const std::string why = sink.Error().empty() ? response.error : sink.Error();
    return Fail(patch.name, why.empty() ? "the transfer failed" : why);
  }
  finished_.fetch_add(1, std::memory_order_release);
}

void PatchTransfer::Fail(const std::string& name, std::string message) {
  engine::Console::Warning("patch " + name + " download failed: " + message);
  failing_name_ = name;
  failing_message_ = std::move(message);
  errors_.fetch_add(1, std::memory_order_release);
  stop_.store(true, std::memory_order_release);
  // Raised last: if the final patch fails, a reader that sees the full finished count also sees
  // the error and the stop flag, and cannot take the job for a success.
  finished_.fetch_add(1, std::memory_order_release);
}

}  // namespace nox::module
