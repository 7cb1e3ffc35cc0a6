// The base of every clip behaviour of the game's tracks: the engine's
// notifications become a fixed set of hooks, live behaviours are indexed by
// director, and the pause hook learns whether the clip ran out at its end.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/timeline/director.h"
#include "platform/timeline/script_playable_behaviour.h"

class PlayableBehaviourBase : public engine::ScriptPlayableBehaviour {
 public:
  using Playable = engine::Playable;
  using FrameInfo = engine::FrameInfo;

  ~PlayableBehaviourBase() override;

  std::string Tag;
  engine::TimelineClip* Clip = nullptr;

  void ResetData() { Inherit_ResetData(); }
  bool isPlaying() const { return m_IsPlaying; }
  engine::Director* director() const { return m_playableDirector.Get(); }

  static std::vector<PlayableBehaviourBase*> GetAlive(const engine::Director* director, const std::string& tag);
  template <class T>
  static std::vector<T*> GetAlive(const engine::Director* director, const std::string& tag) {
    std::vector<T*> out;
    for (PlayableBehaviourBase* b : GetAlive(director, tag))
      if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
  }

  void OnGraphStart(Playable playable) final;
  void OnGraphStop(Playable playable) final;
  void OnPlayableCreate(Playable playable) final { Inherit_OnPlayableCreate(playable); }
  void OnPlayableDestroy(Playable playable) final { Inherit_OnPlayableDestroy(playable); }
  void OnBehaviourPlay(Playable playable, FrameInfo info) final;
  void OnBehaviourPause(Playable playable, FrameInfo info) final;
  void PrepareData(Playable playable, FrameInfo info) final { Inherit_PrepareData(playable, info); }
  void PrepareFrame(Playable playable, FrameInfo info) final { Inherit_PrepareFrame(playable, info); }
  void ProcessFrame(Playable playable, FrameInfo info, engine::Object* playerData) final {
    Inherit_ProcessFrame(playable, info, playerData);
  }

 protected:
  virtual void Inherit_ResetData() {}
  virtual void Inherit_OnGraphStart(Playable) {}
  virtual void Inherit_OnGraphStop(Playable) {}
  virtual void Inherit_OnPlayableCreate(Playable) {}
  virtual void Inherit_OnPlayableDestroy(Playable) {}
  virtual void Inherit_OnBehaviourPlay(Playable, FrameInfo) {}
  virtual void Inherit_OnBehaviourPause(Playable, FrameInfo, bool /*end*/) {}
  virtual void Inherit_PrepareData(Playable, FrameInfo) {}
  virtual void Inherit_PrepareFrame(Playable, FrameInfo) {}
  virtual void Inherit_ProcessFrame(Playable, FrameInfo, engine::Object* /*playerData*/) {}

 private:
  // Keyed by the director's instance id so a destroyed director leaves no
  // dangling key; its graph stop empties the entry anyway.
  static std::map<int, std::set<PlayableBehaviourBase*>>& s_BehaviourList();
  void LeaveRegistry();

  engine::Handle<engine::Director> m_playableDirector;
  int m_registeredDirectorId = 0;
  bool m_registered = false;
  bool m_IsPlaying = false;
};
