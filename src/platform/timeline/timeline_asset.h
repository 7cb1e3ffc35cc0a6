// Timeline assets: a timeline of tracks, a track of clips. A clip owns the
// behaviour it runs (one per clip: the stand-in plays an asset on one director
// at a time).
//
// Stored as JSON: {"type": "TimelineAsset", "tracks": [{"name": "Signals",
// "muted": false, "clips": [{"type": "CustomSignalClip", "displayName": "go",
// "start": 1, "duration": 0.5, "fields": {...}}]}]}. A clip's "type" names a
// clip type registered with TimelineClipTypes (none: a clip without behaviour).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"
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
  // Muting a track mutes its child tracks too.
  bool muted = false;
  // The object bound to the track's output, handed to ProcessFrame.
  ObjectRef boundObject;

  TimelineClip* AddClip(std::string displayName, double start, double duration,
                        std::unique_ptr<ScriptPlayableBehaviour> behaviour = nullptr);
  const std::vector<std::unique_ptr<TimelineClip>>& clips() const { return clips_; }
  TrackAsset* AddChildTrack(std::string name);
  const std::vector<std::unique_ptr<TrackAsset>>& childTracks() const { return children_; }
  TrackAsset* parent() const { return parent_; }
  // Muted itself or below a muted track.
  bool mutedInHierarchy() const { return muted || (parent_ && parent_->mutedInHierarchy()); }

 private:
  std::vector<std::unique_ptr<TimelineClip>> clips_;
  std::vector<std::unique_ptr<TrackAsset>> children_;
  TrackAsset* parent_ = nullptr;
};

class TimelineAsset : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& fields, AssetLoadContext& context);

  TrackAsset* AddTrack(std::string name);
  // The root tracks.
  const std::vector<std::unique_ptr<TrackAsset>>& tracks() const { return tracks_; }
  // The latest clip end over every track, child tracks included.
  double duration() const;

 private:
  std::vector<std::unique_ptr<TrackAsset>> tracks_;
};

// Clip types by name: the game's libraries register how a clip of their type
// gets its behaviour from the clip's "fields" (they throw on fields that do
// not fit, which fails the asset's load).
class TimelineClipTypes {
 public:
  using Make = std::function<void(TimelineClip& clip, const nlohmann::json& fields)>;
  static void Register(std::string name, Make make);
  static const Make* Find(std::string_view name);
};

}  // namespace engine
