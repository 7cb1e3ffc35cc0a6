/*
 * Sits between the engine's playback notifications and the hooks of the derived behaviours. Graph
 * start stores the director and enters the behaviour in a shared registry that GetAlive searches;
 * graph stop and destruction take it out. Play and pause are paired through m_IsPlaying, so a
 * repeated notification of the same kind reaches no hook.
 */
#include "ui/timeline/playable_behaviour_base.h"

#include <exception>

#include "platform/console/console.h"

std::map<int, std::set<PlayableBehaviourBase*>>& PlayableBehaviourBase::s_BehaviourList() {
  static std::map<int, std::set<PlayableBehaviourBase*>> list;
  return list;
}

PlayableBehaviourBase::~PlayableBehaviourBase() { LeaveRegistry(); }

// Finds the entry by the id saved at registration, which works even when the director is already
// gone. A second call returns at the flag.
void PlayableBehaviourBase::LeaveRegistry() {
  if (!m_registered) return;
  m_registered = false;
  auto& list = s_BehaviourList();
  const auto it = list.find(m_registeredDirectorId);
  if (it == list.end()) return;
  it->second.erase(this);
  if (it->second.empty()) list.erase(it);
}

std::vector<PlayableBehaviourBase*> PlayableBehaviourBase::GetAlive(const engine::Director* director,
                                                                    const std::string& tag) {
  std::vector<PlayableBehaviourBase*> out;
  if (!director) return out;
  const auto& list = s_BehaviourList();
  const auto it = list.find(director->GetInstanceID());
  if (it == list.end()) return out;
  for (PlayableBehaviourBase* b : it->second)
    if (tag.empty() || b->Tag == tag) out.push_back(b);
  return out;
}

void PlayableBehaviourBase::OnGraphStart(Playable playable) {
  engine::Director* director = playable.graph ? playable.GetGraph().GetResolver() : nullptr;
  m_playableDirector = director;
  // A graph without a director has no registry entry; the behaviour still runs.
  if (director) {
    // A restarted graph may have another director, so the old entry goes before the new one is
    // made.
    LeaveRegistry();
    m_registeredDirectorId = director->GetInstanceID();
    s_BehaviourList()[m_registeredDirectorId].insert(this);
    m_registered = true;
  }
  Inherit_OnGraphStart(playable);
}

void PlayableBehaviourBase::OnGraphStop(Playable playable) {
  LeaveRegistry();
  Inherit_OnGraphStop(playable);
}

void PlayableBehaviourBase::OnBehaviourPlay(Playable playable, FrameInfo info) {
  if (m_IsPlaying) return;
  m_IsPlaying = true;
  Inherit_OnBehaviourPlay(playable, info);
}

void PlayableBehaviourBase::OnBehaviourPause(Playable playable, FrameInfo info) {
  if (!m_IsPlaying) return;
  // Cleared before the early return below; otherwise a lost director would leave the behaviour
  // marked as playing and block its next play.
  m_IsPlaying = false;
  engine::Director* director = m_playableDirector.Get();
  if (!director) return;
  try {
    if (!Clip) throw std::runtime_error("the behaviour has no clip");
    // For a clip ending at 5.0, a pause at 5.0 or later counts as the end, one at 3.2 does not.
    const bool end = director->time() >= Clip->end();
    Inherit_OnBehaviourPause(playable, info, end);
  } catch (const std::exception& e) {
    engine::Console::Error(std::string("OnBehaviourPause error: ") + e.what() + "\n  at PlayableBehaviourBase::OnBehaviourPause");
  }
}
