// What the download manager reports about a task. Records come from the
// reference pool; each kind has its own event id, so the event component can
// carry all four.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "core/event/game_event_args.h"
#include "core/pool/reference_pool.h"

namespace GameEngine {

class DownloadTask;

// The fields every download record shares.
class DownloadEventArgs : public GameEventArgs {
 public:
  int32_t SerialId() const { return m_SerialId; }
  const std::string& DownloadPath() const { return m_DownloadPath; }
  const std::string& DownloadUri() const { return m_DownloadUri; }
  const std::any& UserData() const { return m_UserData; }
  void Clear() override;

 protected:
  void Fill(const DownloadTask& task);
  void CopyFrom(const DownloadEventArgs& other);

 private:
  int32_t m_SerialId = 0;
  std::string m_DownloadPath;
  std::string m_DownloadUri;
  std::any m_UserData;
};

// An id per record kind, made from its name once.
int32_t DownloadEventId(const char* name);

// Names the four download event arguments for the reference pool's untyped
// operations, so the scripts acquire them by name (RegisterUpdateTypes()).
void RegisterDownloadEventArgs();
// Their script classes (RegisterUpdateTypes()).
void BindDownloadEventArgs();

// Start, update and success: the task and how far its agent got.
template <class Self>
class DownloadLengthEventArgs : public DownloadEventArgs {
 public:
  int64_t CurrentLength() const { return m_CurrentLength; }
  int32_t Id() const override { return EventId(); }
  static int32_t EventId() {
    static const int32_t id = DownloadEventId(Self::kName);
    return id;
  }

  static std::unique_ptr<Self> Create(const DownloadTask& task, int64_t currentLength) {
    std::unique_ptr<Self> e = ReferencePool::Acquire<Self>();
    e->Fill(task);
    e->m_CurrentLength = currentLength;
    return e;
  }
  static std::unique_ptr<Self> Create(const Self& other) {
    std::unique_ptr<Self> e = ReferencePool::Acquire<Self>();
    e->CopyFrom(other);
    e->m_CurrentLength = other.m_CurrentLength;
    return e;
  }
  void Clear() override {
    DownloadEventArgs::Clear();
    m_CurrentLength = 0;
  }

 private:
  int64_t m_CurrentLength = 0;
};

class DownloadStartEventArgs : public DownloadLengthEventArgs<DownloadStartEventArgs> {
 public:
  static constexpr const char* kName = "GameEngine.DownloadStartEventArgs";
};
class DownloadUpdateEventArgs : public DownloadLengthEventArgs<DownloadUpdateEventArgs> {
 public:
  static constexpr const char* kName = "GameEngine.DownloadUpdateEventArgs";
};
class DownloadSuccessEventArgs : public DownloadLengthEventArgs<DownloadSuccessEventArgs> {
 public:
  static constexpr const char* kName = "GameEngine.DownloadSuccessEventArgs";
};

class DownloadFailureEventArgs : public DownloadEventArgs {
 public:
  static constexpr const char* kName = "GameEngine.DownloadFailureEventArgs";
  static int32_t EventId();
  int32_t Id() const override { return EventId(); }
  const std::string& ErrorMessage() const { return m_ErrorMessage; }

  static std::unique_ptr<DownloadFailureEventArgs> Create(const DownloadTask& task, std::string errorMessage);
  static std::unique_ptr<DownloadFailureEventArgs> Create(const DownloadFailureEventArgs& other);
  void Clear() override;

 private:
  std::string m_ErrorMessage;
};

}  // namespace GameEngine
