/*
 * Shifts the clock's milliseconds up four bits and adds a random number below: 1000 ms and a draw
 * of 5 give 16005, "3e85".
 */
#include "core/crypto/id_worker.h"

#include <chrono>

#include "platform/math/random.h"
#include "platform/text/format.h"

std::int64_t IdWorker::NextId() {
  const std::int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::int32_t r = engine::Random::Range(1, maxSeq);
  return (ms << sequenceBits) | r;
}

std::string IdWorker::IdString() { return engine::Format("{0:x}", NextId()); }
