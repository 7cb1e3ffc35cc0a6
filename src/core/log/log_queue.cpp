/*
 * Passes log records from many writers to one drainer, using a flag under the lock to decide who
 * drains.
 */
#include "core/log/log_queue.h"

bool EnqueueLogRecord(std::mutex& lock, LogQueue& queue, LogInfo info) {
  std::lock_guard guard(lock);
  queue.records.push_back(std::move(info));
  if (queue.draining) return false;
  queue.draining = true;
  return true;
}

bool TakeLogBatch(std::mutex& lock, LogQueue& queue, std::vector<LogInfo>& batch) {
  batch.clear();
  std::lock_guard guard(lock);
  if (queue.records.empty()) {
    // Cleared in the same lock hold as the empty test; otherwise a record appended in between
    // would find the flag still set and be left without a drainer.
    queue.draining = false;
    return false;
  }
  batch.swap(queue.records);
  return true;
}
