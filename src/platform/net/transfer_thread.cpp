/*
 * Runs HTTP transfers on one worker thread and passes work in and results out through two vectors
 * guarded by one mutex. Submit and Cancel append commands and wake the thread. Each pass of Run
 * takes those commands, fills free channels from the queue, lets libcurl move data, collects what
 * finished and publishes the notices. The queued and running lists need no lock because no other
 * thread touches them, and the callers' side meets a transfer again through its notices.
 */
#include "platform/net/transfer_thread.h"

#include <algorithm>
#include <chrono>

#include "platform/console/console.h"

namespace engine {
namespace {

// Longest sleep of the wait loop while transfers run: libcurl's progress
// callback (which watches for silent transfers) needs to be called now and then.
constexpr int kBusyWaitMs = 100;
constexpr int kIdleWaitMs = 1000;

}  // namespace

BackgroundTransfer::BackgroundTransfer(TransferOptions options, std::unique_ptr<DownloadHandler> handler)
    : options_(std::move(options)), handler_(std::move(handler)) {}

TransferThread::TransferThread(int channels) : channels_(channels) {
  EnsureCurlReady();
  multi_ = curl_multi_init();
  // Without a multi handle the thread still runs, so each transfer it tries to start gets its
  // start notice and a failed end notice.
  if (!multi_) Console::Error("transfer thread: libcurl could not make a multi handle; every transfer will fail");
  thread_ = std::thread([this] { Run(); });
}

TransferThread::~TransferThread() {
  // The flag is set before the wake-up; the other way round the thread could wake, find it still
  // false and sleep again for up to a second. The multi handle is freed after the join because Run
  // detaches running transfers from it on its way out.
  stop_.store(true);
  Wake();
  thread_.join();
  if (multi_) curl_multi_cleanup(multi_);
}

void TransferThread::Submit(std::shared_ptr<BackgroundTransfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back({false, std::move(transfer)});
  }
  Wake();
}

void TransferThread::Cancel(const std::shared_ptr<BackgroundTransfer>& transfer) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back({true, transfer});
  }
  Wake();
}

void TransferThread::set_channels(int channels) {
  // exchange returns the old limit, so going from 2 to 4 wakes the thread to start more. Going
  // from 4 to 2 stops nothing: running transfers go on, and new ones wait until fewer than 2 run.
  if (channels_.exchange(channels) < channels) Wake();
}

void TransferThread::TakeNotices(std::vector<Notice>& out) {
  std::lock_guard lock(mutex_);
  if (notices_.empty()) return;
  if (out.empty()) {
    // An empty caller vector is traded for the full one, which copies nothing and leaves its
    // capacity for later notices.
    out.swap(notices_);
    return;
  }
  out.insert(out.end(), std::make_move_iterator(notices_.begin()), std::make_move_iterator(notices_.end()));
  notices_.clear();
}

void TransferThread::WaitForNotice(int max_ms) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so a notice published earlier returns at once, and a
  // spurious wake-up goes back to waiting.
  notice_ready_.wait_for(lock, std::chrono::milliseconds(max_ms), [this] { return !notices_.empty(); });
}

void TransferThread::Wake() {
  if (multi_) curl_multi_wakeup(multi_);
}

void TransferThread::StartQueued(std::vector<Notice>& notices) {
  // The size is cast to int so that a limit of -1 compares as -1 and starts nothing; as an
  // unsigned value it would be huge. A transfer that fails to start takes no channel: with a limit
  // of 2, one running and the first queued one failing, the next queued one still starts in this
  // loop.
  while (!queued_.empty() && static_cast<int>(running_.size()) < channels_.load(std::memory_order_relaxed)) {
    std::shared_ptr<BackgroundTransfer> t = std::move(queued_.front());
    queued_.pop_front();
    notices.push_back({NoticeKind::Started, t});
    if (!t->transfer_.Prepare(t->options_, t->handler_.get())) {
      notices.push_back({NoticeKind::Ended, std::move(t)});
      continue;
    }
    CURL* easy = t->transfer_.easy();
    // Run gets back from libcurl's easy handle to the transfer through this pointer; the entry in
    // running_ keeps it valid.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (!multi_ || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      t->transfer_.Fail("the transfer thread refused the transfer");
      notices.push_back({NoticeKind::Ended, std::move(t)});
      continue;
    }
    running_.push_back(std::move(t));
  }
}

// For an aborted transfer the code is ignored. The final byte count is stored before the notice is
// queued, so received() is up to date when the owner sees the end.
void TransferThread::End(const std::shared_ptr<BackgroundTransfer>& transfer, CURLcode code, bool aborted,
                         std::vector<Notice>& notices) {
  if (aborted) {
    transfer->transfer_.Fail("Request aborted");
  } else {
    transfer->transfer_.Finish(code);
  }
  transfer->received_.store(transfer->transfer_.downloaded_bytes(), std::memory_order_relaxed);
  notices.push_back({NoticeKind::Ended, transfer});
}

void TransferThread::Run() {
  std::vector<Command> commands;
  std::vector<Notice> notices;
  auto remove_running = [this](BackgroundTransfer* t) {
    auto it = std::find_if(running_.begin(), running_.end(), [t](const auto& r) { return r.get() == t; });
    if (it == running_.end()) return std::shared_ptr<BackgroundTransfer>();
    // The owner pointer is taken out before the erase, since the easy handle is still needed to
    // detach it from the multi handle. An empty result means the transfer is not running.
    std::shared_ptr<BackgroundTransfer> found = std::move(*it);
    running_.erase(it);
    curl_multi_remove_handle(multi_, found->transfer_.easy());
    return found;
  };
  while (!stop_.load()) {
    {
      std::lock_guard lock(mutex_);
      commands.swap(commands_);
    }
    for (Command& c : commands) {
      if (!c.cancel) {
        queued_.push_back(std::move(c.transfer));
        continue;
      }
      // Commands are handled in order, so a transfer submitted and cancelled in the same batch is
      // found here and gets an end notice without a start notice. One found in neither list has
      // already ended and is ignored.
      if (auto q = std::find(queued_.begin(), queued_.end(), c.transfer); q != queued_.end()) {
        queued_.erase(q);
        End(c.transfer, CURLE_OK, true, notices);
      } else if (auto r = remove_running(c.transfer.get())) {
        End(r, CURLE_OK, true, notices);
      }
    }
    commands.clear();
    StartQueued(notices);
    if (!running_.empty()) {
      int still_running = 0;
      curl_multi_perform(multi_, &still_running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        BackgroundTransfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // The result is copied first because removing the easy handle invalidates the message.
        const CURLcode code = msg->data.result;
        if (auto t = remove_running(raw)) End(t, code, false, notices);
      }
      for (const auto& t : running_) t->received_.store(t->transfer_.downloaded_bytes(), std::memory_order_relaxed);
      // Channels freed by the transfers that just ended are filled again before the thread sleeps.
      StartQueued(notices);
    }
    if (!notices.empty()) {
      {
        std::lock_guard lock(mutex_);
        if (notices_.empty()) {
          notices_.swap(notices);
        } else {
          notices_.insert(notices_.end(), std::make_move_iterator(notices.begin()),
                          std::make_move_iterator(notices.end()));
        }
      }
      notices.clear();
      notice_ready_.notify_all();
    }
    if (multi_) {
      // A wake-up sent before this call is remembered by libcurl and makes it return at once, so a
      // command added since the swap does not wait out the timeout.
      curl_multi_poll(multi_, nullptr, 0, running_.empty() ? kIdleWaitMs : kBusyWaitMs, nullptr);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(kBusyWaitMs));
    }
  }
  for (auto& t : queued_) t->transfer_.Fail("Request aborted");
  queued_.clear();
  for (auto& t : running_) {
    curl_multi_remove_handle(multi_, t->transfer_.easy());
    t->transfer_.Fail("Request aborted");
  }
  running_.clear();
}

}  // namespace engine
