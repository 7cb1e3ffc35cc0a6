// The base of behaviours that a timeline clip runs. The director calls these
// notifications while it evaluates its graph; all are empty here.
#pragma once

#include "platform/object/object.h"
#include "platform/timeline/playable.h"

namespace engine {

class ScriptPlayableBehaviour : public Object {
 public:
  virtual void OnGraphStart(Playable) {}
  virtual void OnGraphStop(Playable) {}
  virtual void OnPlayableCreate(Playable) {}
  virtual void OnPlayableDestroy(Playable) {}
  virtual void OnBehaviourPlay(Playable, FrameInfo) {}
  virtual void OnBehaviourPause(Playable, FrameInfo) {}
  virtual void PrepareData(Playable, FrameInfo) {}
  virtual void PrepareFrame(Playable, FrameInfo) {}
  virtual void ProcessFrame(Playable, FrameInfo, Object* /*playerData*/) {}
};

}  // namespace engine
