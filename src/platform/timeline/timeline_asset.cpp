#include "platform/timeline/timeline_asset.h"

#include <algorithm>

namespace engine {

TimelineClip* TrackAsset::AddClip(std::string displayName, double start, double duration,
                                  std::unique_ptr<ScriptPlayableBehaviour> behaviour) {
  auto clip = std::make_unique<TimelineClip>();
  clip->displayName = std::move(displayName);
  clip->start = start;
  clip->duration = duration;
  clip->behaviour = std::move(behaviour);
  clips_.push_back(std::move(clip));
  return clips_.back().get();
}

TrackAsset* TimelineAsset::AddTrack(std::string name) {
  auto track = std::make_unique<TrackAsset>();
  track->set_name(std::move(name));
  tracks_.push_back(std::move(track));
  return tracks_.back().get();
}

double TimelineAsset::duration() const {
  double end = 0.0;
  for (const auto& track : tracks_)
    for (const auto& clip : track->clips()) end = std::max(end, clip->end());
  return end;
}

}  // namespace engine
