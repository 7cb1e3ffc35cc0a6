// Timeline assets: a timeline of tracks, a track of clips. A clip owns the
// behaviour it runs (one per clip: the stand-in plays an asset on one director
// at a time).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/timeline/script_playable_behaviour.h"

namespace engine {

class TimelineClip : public Object {
 public:
  std::string displayName;
  double start = 0.0;
  double duration = 0.0;
  std::unique_ptr<ScriptPlayableBehaviour> behaviour;

  double end() const { return start + duration; }
};

class TrackAsset : public Object {
 public:
  bool muted = false;
  // The object bound to the track's output, handed to ProcessFrame.
  ObjectRef boundObject;

  TimelineClip* AddClip(std::string displayName, double start, double duration,
                        std::unique_ptr<ScriptPlayableBehaviour> behaviour = nullptr);
  const std::vector<std::unique_ptr<TimelineClip>>& clips() const { return clips_; }

 private:
  std::vector<std::unique_ptr<TimelineClip>> clips_;
};

class TimelineAsset : public Object {
 public:
  TrackAsset* AddTrack(std::string name);
  const std::vector<std::unique_ptr<TrackAsset>>& tracks() const { return tracks_; }
  // The latest clip end over every track.
  double duration() const;

 private:
  std::vector<std::unique_ptr<TrackAsset>> tracks_;
};

}  // namespace engine
