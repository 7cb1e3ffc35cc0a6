// The scene face of the download manager: makes the agent helpers as child
// objects, steps the manager each frame, re-fires its events through the
// event component and pauses it while the app is in the background.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/event/event_component.h"
#include "platform/object/behaviour.h"
#include "update/framework/download_manager.h"

namespace GameEngine {

class DownloadComponent : public engine::Behaviour {
 public:
  static void RegisterType();
  // Null before the component wakes.
  DownloadManager* Manager() const { return m_DownloadManager.get(); }

  // Settings read when the component wakes.
  std::string m_DownloadAgentHelperTypeName = "GameEngine.WebRequestDownloadAgentHelper";
  engine::Handle<DownloadAgentHelperBase> m_CustomDownloadAgentHelper;
  int32_t m_DownloadAgentHelperCount = 3;
  float m_Timeout = 30.0f;
  int32_t m_FlushSize = 1024 * 1024;
  engine::Handle<engine::Transform> m_InstanceRoot;

  // False when no helper could be made for the index.
  bool AddDownloadAgentHelper(int32_t index);
  bool RemoveDownloadAgentHelper(int32_t index);
  DownloadAgentHelperBase* GetDownloadAgentHelper(int32_t index) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  template <class T>
  void Refire(HelperEvent<T>& event);

  std::unique_ptr<DownloadManager> m_DownloadManager;
  engine::Handle<EventComponent> m_EventComponent;
  std::map<int32_t, engine::Handle<DownloadAgentHelperBase>> m_AgentDic;
  bool m_NoticePauseNoice = false;
  bool m_NoticePause = false;
};

}  // namespace GameEngine
