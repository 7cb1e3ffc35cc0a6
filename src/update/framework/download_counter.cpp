/*
 * Turns reported byte counts into a download speed. RecordDeltaLength puts bytes into the newest
 * node; Update ages the nodes, gives expired ones back to the reference pool and refreshes the
 * speed from those that remain. Both interval setters end in Reset, so changing an interval throws
 * away the samples and the measurement starts again from 0.
 */
#include "update/framework/download_counter.h"

#include <algorithm>

#include "core/collections/game_engine_exception.h"
#include "core/pool/reference_pool.h"

namespace GameEngine {

DownloadCounter::DownloadCounter(float updateInterval, float recordInterval) {
  set_UpdateInterval(updateInterval);
  set_RecordInterval(recordInterval);
}

DownloadCounter::~DownloadCounter() { Reset(); }

void DownloadCounter::set_UpdateInterval(float value) {
  if (value <= 0.0f) throw GameEngineException("Update interval is invalid.");
  m_UpdateInterval = value;
  Reset();
}

void DownloadCounter::set_RecordInterval(float value) {
  if (value <= 0.0f) throw GameEngineException("Record interval is invalid.");
  m_RecordInterval = value;
  Reset();
}

void DownloadCounter::RecordDeltaLength(int64_t deltaLength) {
  if (deltaLength <= 0) return;
  auto* last = m_DownloadCounterNodes.Last();
  // With a 1 s interval, bytes arriving when the newest node is 0.4 s old join it; at 1.1 s they
  // open a new node.
  if (last && last->Value()->ElapseSeconds() < m_UpdateInterval) {
    last->Value()->AddDeltaLength(deltaLength);
    return;
  }
  std::unique_ptr<DownloadCounterNode> node = ReferencePool::Acquire<DownloadCounterNode>();
  node->AddDeltaLength(deltaLength);
  m_DownloadCounterNodes.AddLast(std::move(node));
}

void DownloadCounter::Update(float /*elapseSeconds*/, float realElapseSeconds) {
  if (m_DownloadCounterNodes.Count() == 0) return;
  // Capping at the record interval keeps early readings honest: 6000 bytes after 3 s give 2000 per
  // second, not 6000 / 10.
  m_Accumulator = std::min(m_Accumulator + realElapseSeconds, m_RecordInterval);
  m_TimeLeft -= realElapseSeconds;
  for (const std::unique_ptr<DownloadCounterNode>& node : m_DownloadCounterNodes) node->Update(realElapseSeconds);
  while (auto* first = m_DownloadCounterNodes.First()) {
    // Nodes are appended in time order and age together, so the first young one ends the search.
    if (first->Value()->ElapseSeconds() < m_RecordInterval) break;
    std::unique_ptr<DownloadCounterNode> node = std::move(first->Value());
    m_DownloadCounterNodes.Remove(first);
    ReferencePool::Release(std::move(node));
  }
  if (m_DownloadCounterNodes.Count() == 0) {
    Reset();
    return;
  }
  if (m_TimeLeft > 0.0f) return;
  int64_t total = 0;
  for (const std::unique_ptr<DownloadCounterNode>& node : m_DownloadCounterNodes) total += node->DeltaLength();
  m_CurrentSpeed = m_Accumulator > 0.0f ? static_cast<float>(total) / m_Accumulator : 0.0f;
  // Adding instead of assigning keeps the overshoot: -0.2 becomes 0.8 with a 1 s interval.
  m_TimeLeft += m_UpdateInterval;
}

void DownloadCounter::Reset() {
  while (auto* first = m_DownloadCounterNodes.First()) {
    std::unique_ptr<DownloadCounterNode> node = std::move(first->Value());
    m_DownloadCounterNodes.Remove(first);
    ReferencePool::Release(std::move(node));
  }
  m_CurrentSpeed = 0.0f;
  m_Accumulator = 0.0f;
  m_TimeLeft = 0.0f;
}

}  // namespace GameEngine
