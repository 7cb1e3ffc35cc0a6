// Transfers that run on a thread of their own (one libcurl multi handle and its
// own wait loop), so they move at network speed whatever the frame rate. The
// owner hands transfers over from its thread and, once a frame or whenever it
// likes, takes the notices of what started and what ended, in the order it
// happened. A transfer's download handler is called on the transfer thread
// only; everything else of a transfer is read on the owner's thread once its
// end notice was taken (the notice queue orders the two).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_transfer.h"
#include "platform/net/download_handler.h"
#include "platform/net/http_result.h"

namespace engine {

class BackgroundTransfer {
 public:
  BackgroundTransfer(TransferOptions options, std::unique_ptr<DownloadHandler> handler);
  BackgroundTransfer(const BackgroundTransfer&) = delete;
  BackgroundTransfer& operator=(const BackgroundTransfer&) = delete;

  const std::string& url() const { return options_.url; }
  // The owner's name for the transfer (set before it is submitted).
  int64_t tag = 0;
  // Body bytes received so far; readable from any thread while it runs.
  uint64_t received() const { return received_.load(std::memory_order_relaxed); }

  // Readable after the end notice.
  HttpResult result() const { return transfer_.result(); }
  const std::string& error() const { return transfer_.error(); }
  long response_code() const { return transfer_.response_code(); }
  uint64_t downloaded_bytes() const { return transfer_.downloaded_bytes(); }
  DownloadHandler* handler() const { return handler_.get(); }

 private:
  friend class TransferThread;
  TransferOptions options_;
  std::unique_ptr<DownloadHandler> handler_;
  CurlTransfer transfer_;
  std::atomic<uint64_t> received_{0};
};

class TransferThread {
 public:
  enum class NoticeKind { Started, Ended };
  struct Notice {
    NoticeKind kind;
    std::shared_ptr<BackgroundTransfer> transfer;
  };

  // `channels`: most transfers running at once (0 or below: none starts).
  explicit TransferThread(int channels);
  // Ends every transfer as aborted (their handlers are completed) and joins.
  ~TransferThread();
  TransferThread(const TransferThread&) = delete;
  TransferThread& operator=(const TransferThread&) = delete;

  // Queues a transfer; transfers start in the order they were submitted as
  // channels come free. Every submitted transfer gets one start notice (unless
  // it is cancelled before it starts) and one end notice.
  void Submit(std::shared_ptr<BackgroundTransfer> transfer);
  // Ends a queued or running transfer as "Request aborted" (it still gets its
  // end notice); nothing when it has ended already.
  void Cancel(const std::shared_ptr<BackgroundTransfer>& transfer);
  void set_channels(int channels);
  // Appends the notices since the last call, oldest first.
  void TakeNotices(std::vector<Notice>& out);
  // Sleeps until a notice is waiting or `max_ms` have passed.
  void WaitForNotice(int max_ms);

 private:
  struct Command {
    bool cancel;
    std::shared_ptr<BackgroundTransfer> transfer;
  };
  void Run();
  void Wake();
  void StartQueued(std::vector<Notice>& notices);
  void End(const std::shared_ptr<BackgroundTransfer>& transfer, CURLcode code, bool aborted,
           std::vector<Notice>& notices);

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable notice_ready_;
  std::vector<Command> commands_;
  std::vector<Notice> notices_;
  std::atomic<int> channels_;
  std::atomic<bool> stop_{false};
  // Owned by the transfer thread.
  std::deque<std::shared_ptr<BackgroundTransfer>> queued_;
  std::vector<std::shared_ptr<BackgroundTransfer>> running_;
};

}  // namespace engine
