/*
 * Fans each reported sample out to the ring buffers of the recorders started on that category and
 * name. A recorder owns its State through a shared pointer while the registry holds weak ones, so
 * a disposed or destroyed recorder needs no unregistering: its entry expires and the next Find for
 * that stat removes it.
 */
#include "platform/profiling/profiler_recorder.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

// The coming sample goes into slot next, and count stops at the ring size. Once the ring is full,
// next also marks the oldest sample.
struct ProfilerRecorder::State {
  std::vector<int64_t> ring;
  int next = 0;
  int count = 0;
};

namespace {

using Key = std::tuple<ProfilerCategory, std::string>;

std::map<Key, std::vector<std::weak_ptr<ProfilerRecorder::State>>, std::less<>>& Running() {
  static std::map<Key, std::vector<std::weak_ptr<ProfilerRecorder::State>>, std::less<>> running;
  return running;
}

std::vector<std::weak_ptr<ProfilerRecorder::State>>* Find(ProfilerCategory category, std::string_view statName) {
  auto& running = Running();
  // Looked up by view: reporting a stat every frame allocates nothing.
  const auto it = running.find(std::tuple<ProfilerCategory, std::string_view>{category, statName});
  if (it == running.end()) return nullptr;
  auto& list = it->second;
  std::erase_if(list, [](const auto& weak) { return weak.expired(); });
  return &list;
}

}  // namespace

ProfilerRecorder ProfilerRecorder::StartNew(ProfilerCategory category, std::string_view statName, int capacity) {
  ProfilerRecorder recorder;
  recorder.state_ = std::make_shared<State>();
  // At least one slot, so the modulo by the ring size never divides by zero.
  recorder.state_->ring.assign(static_cast<size_t>(std::max(capacity, 1)), 0);
  Running()[Key{category, std::string(statName)}].push_back(recorder.state_);
  return recorder;
}

int ProfilerRecorder::Capacity() const { return state_ ? static_cast<int>(state_->ring.size()) : 0; }
int ProfilerRecorder::Count() const { return state_ ? state_->count : 0; }

int64_t ProfilerRecorder::LastValue() const {
  if (!state_ || state_->count == 0) return 0;
  const int size = static_cast<int>(state_->ring.size());
  // Adding size first keeps the index from going negative: with 3 slots and next at 0, (0 + 3 - 1)
  // % 3 gives slot 2.
  return state_->ring[static_cast<size_t>((state_->next + size - 1) % size)];
}

int ProfilerRecorder::CopyTo(int64_t* destination, int size) const {
  if (!state_ || !destination) return 0;
  const int ringSize = static_cast<int>(state_->ring.size());
  const int n = std::min(size, state_->count);
  // With 4 slots, 2 samples and next at 2 this gives (2 + 4 - 2) % 4 = 0; with all 4 filled it
  // equals next.
  const int oldest = (state_->next + ringSize - state_->count) % ringSize;
  for (int i = 0; i < n; ++i) destination[i] = state_->ring[static_cast<size_t>((oldest + i) % ringSize)];
  return n;
}

// Copies of a recorder share one State, so recording goes on until the last copy lets go.
void ProfilerRecorder::Dispose() { state_.reset(); }

void ProfilerStats::Report(ProfilerCategory category, std::string_view statName, int64_t value) {
  auto* list = Find(category, statName);
  if (!list) return;
  for (const auto& weak : *list) {
    const auto state = weak.lock();
    if (!state) continue;
    const int size = static_cast<int>(state->ring.size());
    state->ring[static_cast<size_t>(state->next)] = value;
    state->next = (state->next + 1) % size;
    state->count = std::min(state->count + 1, size);
  }
}

int ProfilerStats::RunningRecorders(ProfilerCategory category, std::string_view statName) {
  auto* list = Find(category, statName);
  return list ? static_cast<int>(list->size()) : 0;
}

}  // namespace engine
