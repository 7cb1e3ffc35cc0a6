// The queue-and-drain scheme every sink uses: writers append under the sink's
// lock; the writer that finds the sink idle becomes its drainer and writes
// batches until the queue is empty. The lock is never held while writing, so
// other writers only pay for the append, and exactly one drainer is active.
#pragma once

#include <mutex>
#include <vector>

#include "core/log/log_info.h"

struct LogQueue {
  std::vector<LogInfo> records;
  bool draining = false;  // read and written only under the lock
};

// Queues `info`; true when the caller has to drain (the sink was idle).
bool EnqueueLogRecord(std::mutex& lock, LogQueue& queue, LogInfo info);

// Moves every queued record into `batch` (oldest first); when none is left it
// clears the drain flag and answers false, ending the drain.
bool TakeLogBatch(std::mutex& lock, LogQueue& queue, std::vector<LogInfo>& batch);

// Drains on the calling thread: `output` gets every batch; it must not throw.
template <class Output>
void DrainLogQueue(std::mutex& lock, LogQueue& queue, Output&& output) {
  std::vector<LogInfo> batch;
  while (TakeLogBatch(lock, queue, batch)) output(batch);
}
