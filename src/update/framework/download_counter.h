// The download speed: deltas recorded into nodes that each cover at most one
// update interval, summed over the last record interval and divided by the
// time they cover, recomputed once per update interval.
#pragma once

#include <cstdint>
#include <memory>

#include "core/collections/game_engine_linked_list.h"
#include "core/pool/i_reference.h"

namespace GameEngine {

class DownloadCounterNode : public IReference {
 public:
  int64_t DeltaLength() const { return m_DeltaLength; }
  float ElapseSeconds() const { return m_ElapseSeconds; }
  void AddDeltaLength(int64_t delta) { m_DeltaLength += delta; }
  void Update(float realElapseSeconds) { m_ElapseSeconds += realElapseSeconds; }
  void Clear() override {
    m_DeltaLength = 0;
    m_ElapseSeconds = 0.0f;
  }

 private:
  int64_t m_DeltaLength = 0;
  float m_ElapseSeconds = 0.0f;
};

class DownloadCounter {
 public:
  // Throws GameEngineException when an interval is 0 or less.
  DownloadCounter(float updateInterval, float recordInterval);
  ~DownloadCounter();
  DownloadCounter(const DownloadCounter&) = delete;
  DownloadCounter& operator=(const DownloadCounter&) = delete;

  float UpdateInterval() const { return m_UpdateInterval; }
  void set_UpdateInterval(float value);
  float RecordInterval() const { return m_RecordInterval; }
  void set_RecordInterval(float value);
  float CurrentSpeed() const { return m_CurrentSpeed; }

  void RecordDeltaLength(int64_t deltaLength);
  void Update(float elapseSeconds, float realElapseSeconds);
  void Reset();

 private:
  GameEngineLinkedList<std::unique_ptr<DownloadCounterNode>> m_DownloadCounterNodes;
  float m_UpdateInterval = 0.0f;
  float m_RecordInterval = 0.0f;
  float m_CurrentSpeed = 0.0f;
  float m_Accumulator = 0.0f;
  float m_TimeLeft = 0.0f;
};

}  // namespace GameEngine
