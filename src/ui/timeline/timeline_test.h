// A test component of the timelines: when it starts it mutes the root tracks
// of its director's timeline whose names hold "hit", then plays "hit1",
// "hit<secondNum>" and "hit7" only; once "hit<secondNum>" has run to its last
// clip end (game time) it moves the director to the first clip of "hit7".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/timeline/director.h"

class TimelineTest : public engine::Behaviour {
 public:
  static void RegisterType();

  engine::Handle<engine::Director> director;
  int secondNum = 2;
  std::map<std::string, engine::TrackAsset*> hitTrackAssetDic;
  // Track name -> {earliest clip start, latest clip end} over its child tracks.
  std::map<std::string, std::vector<double>> hitTrackAssetTimeDic;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Plays the three chosen tracks from 0 and starts the wait for the jump.
  void PlayHit();

  double waitLeft_ = 0.0;
  bool waiting_ = false;
};
