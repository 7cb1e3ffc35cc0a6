/*
 * Builds a name index over a director's timeline and answers lookups from it.
 * InitPlayableDirectorInfo walks the tracks once and fills both maps, and the lookups read only
 * those maps, so tracks or clips added afterwards stay unknown until a new wrapper is built.
 */
#include "ui/timeline/timeline_wrapper.h"

#include "platform/console/console.h"
#include "platform/timeline/director.h"

std::unique_ptr<TimelineWrapper> TimelineWrapper::InitPlayableDirectorInfo(engine::Director* pd) {
  if (!pd) {
    engine::Console::Warning("InitPlayableDirectorInfo pd is null");
    return nullptr;
  }
  auto wrapper = std::make_unique<TimelineWrapper>();
  // A director without a timeline still gets a wrapper, whose lookups then find nothing; null is
  // kept for a missing director.
  if (!pd->playableAsset) return wrapper;
  for (const auto& track : pd->playableAsset->tracks()) {
    const std::string& stream = track->name();
    // try_emplace keeps the first track of a shared name, yet the clips of both tracks are pooled
    // under that name below.
    if (!wrapper->dictTrackAssets.try_emplace(stream, track.get()).second)
      engine::Console::Warning("[initPlayableDirectorInfo] trackAssets " + stream + " already exists!");
    for (const auto& clip : track->clips()) {
      if (clip->displayName.empty()) continue;
      wrapper->dictTimelineClip[{stream, clip->displayName}].push_back(clip.get());
    }
  }
  return wrapper;
}

engine::TrackAsset* TimelineWrapper::GetTrackAsset(const std::string& key) const {
  if (key.empty()) return nullptr;
  const auto it = dictTrackAssets.find(key);
  return it == dictTrackAssets.end() ? nullptr : it->second.Get();
}

std::optional<std::vector<engine::TimelineClip*>> TimelineWrapper::GetClipAsset(const std::string& outputName,
                                                                                const std::string& clipName) const {
  if (outputName.empty() || clipName.empty()) return std::nullopt;
  const auto it = dictTimelineClip.find({outputName, clipName});
  if (it == dictTimelineClip.end()) return std::nullopt;
  std::vector<engine::TimelineClip*> clips;
  // If the pair is indexed but its clips are all gone, the result is an empty list, not nullopt.
  for (const auto& clip : it->second)
    if (engine::TimelineClip* live = clip.Get()) clips.push_back(live);
  return clips;
}

std::optional<TimelineWrapper::PlayableBinding> TimelineWrapper::GetPlayableBinding(engine::TrackAsset* track) {
  if (!track) return std::nullopt;
  return PlayableBinding{track->name(), track};
}
