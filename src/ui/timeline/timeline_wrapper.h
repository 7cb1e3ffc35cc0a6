// An index of a director's tracks and clips by name, kept by the scripts. A
// track's output is named by the track (the player's output bindings are one
// per track, the track being the source), so the stream name is its name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/object.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {
class Director;
}

class TimelineWrapper : public engine::Object {
 public:
  // The player's record of one output: its stream name and source object.
  struct PlayableBinding {
    std::string streamName;
    engine::Object* sourceObject = nullptr;
  };

  // A new wrapper filled from the director's timeline; null (warning) for no director.
  static std::unique_ptr<TimelineWrapper> InitPlayableDirectorInfo(engine::Director* pd);

  // Null for an empty key, a track gone, or a name no track has.
  engine::TrackAsset* GetTrackAsset(const std::string& key) const;
  // None when either name is empty or the pair is not indexed; clips gone since are left out.
  std::optional<std::vector<engine::TimelineClip*>> GetClipAsset(const std::string& outputName,
                                                                 const std::string& clipName) const;
  // None for no track.
  static std::optional<PlayableBinding> GetPlayableBinding(engine::TrackAsset* track);

  std::map<std::string, engine::Handle<engine::TrackAsset>> dictTrackAssets;
  std::map<std::pair<std::string, std::string>, std::vector<engine::Handle<engine::TimelineClip>>> dictTimelineClip;
};
