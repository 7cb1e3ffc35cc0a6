/*
 * Runs transfers through a TransferThread against a fault server that can slow down or stall its
 * replies. The tests give each transfer a number as its tag, submit it, then gather notices until
 * enough transfers have ended. Result, error and body are read from the transfer a notice points
 * at, and the tag ties that notice to its submission, because notices of parallel transfers
 * interleave.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "platform/net/transfer_thread.h"
#include "support/fault_server.h"

using engine::BackgroundTransfer;
using engine::DownloadHandlerBuffer;
using engine::HttpResult;
using engine::TransferOptions;
using engine::TransferThread;
using testing_support::FaultServer;
using testing_support::PatternBytes;

namespace {

std::shared_ptr<BackgroundTransfer> Get(const std::string& url, int64_t tag, long idle_seconds = 0) {
  TransferOptions options;
  options.url = url;
  options.idle_timeout_seconds = idle_seconds;
  auto t = std::make_shared<BackgroundTransfer>(options, std::make_unique<DownloadHandlerBuffer>());
  t->tag = tag;
  return t;
}

// Takes notices until `ended` transfers ended (or `seconds` passed); in order.
std::vector<TransferThread::Notice> Collect(TransferThread& thread, std::size_t ended, double seconds = 20) {
  std::vector<TransferThread::Notice> all;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::size_t seen = 0;
  // Both exits matter: a run that hangs still returns at the deadline with whatever came in, so
  // callers check the contents. Waiting in short slices lets the deadline be looked at again when
  // no notice arrives.
  while (seen < ended && std::chrono::steady_clock::now() < end) {
    thread.WaitForNotice(50);
    const std::size_t before = all.size();
    thread.TakeNotices(all);
    // Counts just the notices added in this round; starting from 0 would count earlier ends again.
    for (std::size_t i = before; i < all.size(); ++i) seen += all[i].kind == TransferThread::NoticeKind::Ended;
  }
  return all;
}

TEST(TransferThreadTest, TransfersRunInSubmissionOrderWithinTheChannelsAndEachStartsBeforeItEnds) {
  FaultServer& faults = FaultServer::Shared();
  ASSERT_TRUE(faults.ok());
  TransferThread thread(2);
  std::vector<std::shared_ptr<BackgroundTransfer>> transfers;
  for (int i = 0; i < 5; ++i) {
    transfers.push_back(Get(faults.url("/bytes?n=3000&chunk=1000&delay_ms=30"), i));
    thread.Submit(transfers.back());
  }
  const auto notices = Collect(thread, 5);
  // Five transfers with one start and one end each.
  ASSERT_EQ(notices.size(), 10u);
  std::map<int64_t, bool> running;
  std::size_t most = 0;
  std::vector<int64_t> starts;
  for (const auto& n : notices) {
    if (n.kind == TransferThread::NoticeKind::Started) {
      EXPECT_FALSE(running.contains(n.transfer->tag));
      running[n.transfer->tag] = true;
      starts.push_back(n.transfer->tag);
      // Ended transfers are erased below, so the size of the map is the number in flight.
      most = std::max(most, running.size());
    } else {
      ASSERT_TRUE(running.contains(n.transfer->tag)) << "ended before it started";
      running.erase(n.transfer->tag);
      EXPECT_EQ(n.transfer->result(), HttpResult::Success);
      EXPECT_EQ(n.transfer->received(), 3000u);
      // The cast is unchecked and holds because Get gives each transfer a DownloadHandlerBuffer.
      auto* body = static_cast<DownloadHandlerBuffer*>(n.transfer->handler());
      EXPECT_EQ(body->text(), PatternBytes(0, 3000));
    }
  }
  EXPECT_EQ(most, 2u) << "never more than the channels";
  EXPECT_EQ(starts, (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

TEST(TransferThreadTest, CancelledAndSilentTransfersEndWithTheirReason) {
  FaultServer& faults = FaultServer::Shared();
  ASSERT_TRUE(faults.ok());
  TransferThread thread(1);
  // With a single channel, the stalled transfer keeps the second one waiting in the queue.
  auto running = Get(faults.url("/stall?sent=10"), 1);
  auto queued = Get(faults.url("/text?body=never"), 2);
  thread.Submit(running);
  thread.Submit(queued);
  thread.WaitForNotice(2000);
  // The queued transfer goes first; cancelling the running one first would free the channel and
  // could let this one start.
  thread.Cancel(queued);
  thread.Cancel(running);
  auto notices = Collect(thread, 2);
  std::map<int64_t, std::string> ended;
  for (const auto& n : notices) {
    if (n.kind == TransferThread::NoticeKind::Ended) ended[n.transfer->tag] = n.transfer->error();
  }
  EXPECT_EQ(ended, (std::map<int64_t, std::string>{{1, "Request aborted"}, {2, "Request aborted"}}));

  // An idle limit of 1 ends the transfer once the server falls silent after its 10 bytes, and the
  // error text repeats that limit.
  auto silent = Get(faults.url("/stall?sent=10"), 3, 1);
  thread.Submit(silent);
  notices = Collect(thread, 1);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().transfer->result(), HttpResult::ConnectionError);
  EXPECT_EQ(notices.back().transfer->error(), "no data received for 1 seconds");

  TransferThread none(0);
  auto waiting = Get(faults.url("/text?body=x"), 4);
  none.Submit(waiting);
  EXPECT_TRUE(Collect(none, 1, 0.5).empty()) << "no channel, no start";
}

}  // namespace
