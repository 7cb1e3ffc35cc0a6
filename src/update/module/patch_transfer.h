// The patch archives' transfer job: one background job that fetches the
// archives one after the other, resuming each from the bytes already cached.
// The main-thread routine only reads the shared counters; the failing patch's
// name and message are written once, before the stop flag is raised with
// release order, so a reader that sees the flag (acquire) sees them too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nox::module {

class PatchTransfer {
 public:
  struct Patch {
    std::string name;
    int64_t start = 0;
    int64_t total = 0;
  };

  static constexpr std::size_t kChunkBytes = 524288;
  static constexpr long kTimeoutSeconds = 5;

  PatchTransfer(std::string baseUrl, std::string cacheFolder, std::vector<Patch> patches);

  // Posts the job on the shared thread pool; the job keeps this alive.
  static std::shared_ptr<PatchTransfer> Start(std::string baseUrl, std::string cacheFolder,
                                              std::vector<Patch> patches);
  // Runs the whole job on the calling thread.
  void Run();

  int64_t bytes_done() const { return bytes_done_.load(std::memory_order_relaxed); }
  int finished() const { return finished_.load(std::memory_order_acquire); }
  int errors() const { return errors_.load(std::memory_order_acquire); }
  bool stopped() const { return stop_.load(std::memory_order_acquire); }
  std::size_t count() const { return patches_.size(); }
  // Valid once stopped() or errors() answered true.
  const std::string& failing_name() const { return failing_name_; }
  const std::string& failing_message() const { return failing_message_; }

 private:
  void Fetch(const Patch& patch);
  void Fail(const std::string& name, std::string message);

  const std::string base_url_;
  const std::string cache_folder_;
  const std::vector<Patch> patches_;
  std::atomic<int64_t> bytes_done_{0};
  std::atomic<int> finished_{0};
  std::atomic<int> errors_{0};
  std::atomic<bool> stop_{false};
  std::string failing_name_;
  std::string failing_message_;
};

}  // namespace nox::module
