/*
 * Ties the download manager to the scene's life cycle. Awake creates the manager, forwards its
 * events to the event component, applies the settings and makes the helpers; Update then drives
 * it, and OnDestroy shuts it down. Helpers are kept by index in m_AgentDic as well as in the
 * manager, so adding and removing must change both.
 */
#include "update/framework/download_component.h"

#include "core/collections/helper.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

namespace GameEngine {

void DownloadComponent::RegisterType() {
  NOX_COMPONENT(DownloadComponent, "GameEngine.DownloadComponent", engine::Behaviour)
      .Field("m_DownloadAgentHelperTypeName", &DownloadComponent::m_DownloadAgentHelperTypeName)
      .Ref("m_CustomDownloadAgentHelper", &DownloadComponent::m_CustomDownloadAgentHelper)
      .Field("m_DownloadAgentHelperCount", &DownloadComponent::m_DownloadAgentHelperCount)
      .Field("m_Timeout", &DownloadComponent::m_Timeout)
      .Field("m_FlushSize", &DownloadComponent::m_FlushSize)
      .Ref("m_InstanceRoot", &DownloadComponent::m_InstanceRoot);
}

template <class T>
void DownloadComponent::Refire(HelperEvent<T>& event) {
  // Each T gets its own static, and its address gives the handler an identity, since a lambda
  // cannot be compared.
  static const char kRefireTag = 0;
  event.Add(EventHandler<T>(this, &kRefireTag, [this](engine::Object*, T& e) {
    // A new record is fired because Raise returns e to the pool as soon as its handlers have run.
    if (EventComponent* events = m_EventComponent.Get()) events->Fire(this, T::Create(e));
  }));
}

void DownloadComponent::Awake() {
  m_DownloadManager = std::make_unique<DownloadManager>();
  Refire(m_DownloadManager->DownloadStart);
  Refire(m_DownloadManager->DownloadUpdate);
  Refire(m_DownloadManager->DownloadSuccess);
  Refire(m_DownloadManager->DownloadFailure);
  m_DownloadManager->set_FlushSize(m_FlushSize);
  m_DownloadManager->set_Timeout(m_Timeout);

  engine::SceneObject* root = engine::SceneObject::Find("/GameEngine");
  engine::SceneObject* event = root ? root->FindChild("Event") : nullptr;
  m_EventComponent = event ? event->GetComponent<EventComponent>() : nullptr;
  // The manager already exists here, so Update and OnDestroy still run it, but without helpers.
  if (!m_EventComponent) {
    engine::Console::Error("Download component found no event component on 'GameEngine/Event'; no agents were made.");
    return;
  }
  if (!m_InstanceRoot) {
    engine::SceneObject* instances = engine::SceneObject::Create("Download Agent Instances");
    instances->transform()->SetParent(sceneObject()->transform(), false);
    instances->transform()->set_localScale(glm::vec3(1.0f));
    m_InstanceRoot = instances->transform();
  }
  // Stops at the first failure: with a count of 3 and a failure at index 1, only helper 0 exists.
  for (int32_t i = 0; i < m_DownloadAgentHelperCount; ++i) {
    if (!AddDownloadAgentHelper(i)) return;
  }
}

// Use a free index. A second helper under the same index replaces the entry, and the first can no
// longer be reached through it.
bool DownloadComponent::AddDownloadAgentHelper(int32_t index) {
  if (!m_DownloadManager || !m_InstanceRoot) return false;
  DownloadAgentHelperBase* helper = Helper::CreateHelper<DownloadAgentHelperBase>(
      m_DownloadAgentHelperTypeName, m_CustomDownloadAgentHelper.Get(), index);
  if (!helper) {
    engine::Console::Error("Can not create download agent helper '" + m_DownloadAgentHelperTypeName + "'.");
    return false;
  }
  helper->sceneObject()->set_name(std::to_string(index));
  helper->transform()->SetParent(m_InstanceRoot.Get(), false);
  helper->transform()->set_localScale(glm::vec3(1.0f));
  m_AgentDic[index] = helper;
  m_DownloadManager->AddDownloadAgentHelper(helper);
  return true;
}

bool DownloadComponent::RemoveDownloadAgentHelper(int32_t index) {
  auto it = m_AgentDic.find(index);
  if (it == m_AgentDic.end() || !it->second || !m_DownloadManager) return false;
  DownloadAgentHelperBase* helper = it->second.Get();
  // The manager lets go of the helper while it is still alive; destroying it first would hand the
  // manager a dead pointer.
  m_DownloadManager->RemoveDownloadAgentHelper(helper);
  engine::SceneObject::DestroyImmediate(helper->sceneObject());
  m_AgentDic.erase(it);
  return true;
}

// Null means either an unknown index or a helper that has since been destroyed.
DownloadAgentHelperBase* DownloadComponent::GetDownloadAgentHelper(int32_t index) const {
  auto it = m_AgentDic.find(index);
  return it == m_AgentDic.end() ? nullptr : it->second.Get();
}

void DownloadComponent::Update() {
  if (m_DownloadManager) m_DownloadManager->Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void DownloadComponent::OnDestroy() {
  if (m_DownloadManager) m_DownloadManager->Shutdown();
}

// Undoes only a pause it made itself. If downloads were running, the notice pauses them and sets
// m_NoticePauseNoice, and the resume sets them running again. If they were already paused, it
// returns before setting the flag, so the resume leaves them paused. A repeated pause notice also
// returns early and keeps the stored state.
void DownloadComponent::OnApplicationPause(bool paused) {
  if (!m_DownloadManager) return;
  if (paused) {
    if (m_DownloadManager->Paused()) return;
    m_NoticePauseNoice = true;
    m_NoticePause = m_DownloadManager->Paused();
    m_DownloadManager->set_Paused(true);
  } else if (m_NoticePauseNoice) {
    m_DownloadManager->set_Paused(m_NoticePause);
    m_NoticePauseNoice = false;
    m_NoticePause = false;
  }
}

}  // namespace GameEngine
