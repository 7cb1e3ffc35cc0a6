/*
 * Builds a timeline's tree of tracks and clips from JSON and keeps the table of makers that give
 * clips their behaviour. FromJson adds each root track and passes it to ReadTrack, which reads the
 * clips through ReadClip and calls itself for child tracks. ReadClip finds the maker by the clip's
 * type name, so a type must be registered before a timeline that names it is read. Malformed input
 * throws std::invalid_argument, and the partly built asset is released as the exception leaves
 * FromJson.
 */
#include "platform/timeline/timeline_asset.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(TimelineAsset, Asset, "TimelineAsset")

namespace {

// The table is created on first use, so Register works even during static initialization of
// another source file. std::less<> lets Find search by string_view without building a string.
std::map<std::string, TimelineClipTypes::Make, std::less<>>& ClipTypes() {
  static std::map<std::string, TimelineClipTypes::Make, std::less<>> types;
  return types;
}

// Null means the member is absent. A member holding JSON null is present, so the callers' type
// checks reject it.
const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

std::string TextOf(const nlohmann::json& object, const char* name, const std::string& what) {
  const nlohmann::json* value = Member(object, name);
  if (!value) return {};
  if (!value->is_string()) throw std::invalid_argument(what + " '" + name + "' is not a text");
  return value->get<std::string>();
}

double SecondsOf(const nlohmann::json& object, const char* name, const std::string& what) {
  const nlohmann::json* value = Member(object, name);
  if (!value) return 0.0;
  if (!value->is_number()) throw std::invalid_argument(what + " '" + name + "' is not a number");
  const double seconds = value->get<double>();
  // Written as a negated comparison so that NaN is rejected as well.
  if (!(seconds >= 0.0)) throw std::invalid_argument(what + " '" + name + "' is negative");
  return seconds;
}

void ReadTrack(TrackAsset& track, const nlohmann::json& json);

void ReadClip(TrackAsset& track, const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("a clip of track '" + track.name() + "' is not an object");
  const std::string what = "clip of track '" + track.name() + "':";
  const std::string type = TextOf(json, "type", what);
  const TimelineClipTypes::Make* make = nullptr;
  // A missing or empty type gives a clip without behaviour. An unknown type throws before any clip
  // is added.
  if (!type.empty()) {
    make = TimelineClipTypes::Find(type);
    if (!make) throw std::invalid_argument("unknown clip type \"" + type + "\"");
  }
  TimelineClip* clip = track.AddClip(TextOf(json, "displayName", what), SecondsOf(json, "start", what),
                                     SecondsOf(json, "duration", what));
  if (!make) return;
  // Missing fields become an empty object, so a maker is always handed an object.
  const nlohmann::json* fields = Member(json, "fields");
  if (fields && !fields->is_object()) throw std::invalid_argument(what + " 'fields' is not an object");
  (*make)(*clip, fields ? *fields : nlohmann::json::object());
}

void ReadTrack(TrackAsset& track, const nlohmann::json& json) {
  if (const nlohmann::json* muted = Member(json, "muted")) {
    if (!muted->is_boolean()) throw std::invalid_argument("track '" + track.name() + "': 'muted' is not a bool");
    track.muted = muted->get<bool>();
  }
  if (const nlohmann::json* clips = Member(json, "clips")) {
    if (!clips->is_array()) throw std::invalid_argument("track '" + track.name() + "': 'clips' is not a list");
    for (const nlohmann::json& clip : *clips) ReadClip(track, clip);
  }
  if (const nlohmann::json* children = Member(json, "children")) {
    if (!children->is_array()) throw std::invalid_argument("track '" + track.name() + "': 'children' is not a list");
    for (const nlohmann::json& child : *children) {
      if (!child.is_object()) throw std::invalid_argument("a child of track '" + track.name() + "' is not an object");
      // The child is linked to its parent before its own content is read; the recursion goes as
      // deep as the JSON nests.
      ReadTrack(*track.AddChildTrack(TextOf(child, "name", "track")), child);
    }
  }
}

// Muted tracks and clips without behaviour count too, so either can lengthen the timeline. A track
// with no clips gives 0.
double LatestEnd(const TrackAsset& track) {
  double end = 0.0;
  for (const auto& clip : track.clips()) end = std::max(end, clip->end());
  for (const auto& child : track.childTracks()) end = std::max(end, LatestEnd(*child));
  return end;
}

}  // namespace

// Registering a name again replaces its maker. Map entries do not move, so a pointer from Find
// stays valid when other names are added.
void TimelineClipTypes::Register(std::string name, Make make) { ClipTypes()[std::move(name)] = std::move(make); }

const TimelineClipTypes::Make* TimelineClipTypes::Find(std::string_view name) {
  const auto it = ClipTypes().find(name);
  return it == ClipTypes().end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> TimelineAsset::FromJson(const nlohmann::json& fields, AssetLoadContext&) {
  auto asset = std::make_shared<TimelineAsset>();
  const nlohmann::json* tracks = Member(fields, "tracks");
  // A timeline without tracks is valid and has duration 0.
  if (!tracks) return asset;
  if (!tracks->is_array()) throw std::invalid_argument("'tracks' is not a list");
  for (const nlohmann::json& json : *tracks) {
    if (!json.is_object()) throw std::invalid_argument("a track is not an object");
    ReadTrack(*asset->AddTrack(TextOf(json, "name", "track")), json);
  }
  return asset;
}

TimelineClip* TrackAsset::AddClip(std::string displayName, double start, double duration,
                                  std::unique_ptr<ScriptPlayableBehaviour> behaviour) {
  auto clip = std::make_unique<TimelineClip>();
  clip->displayName = std::move(displayName);
  clip->start = start;
  clip->duration = duration;
  clip->behaviour = std::move(behaviour);
  clips_.push_back(std::move(clip));
  // The track keeps ownership. Clips are allocated one by one, so the returned pointer survives
  // growth of the vector.
  return clips_.back().get();
}

TrackAsset* TrackAsset::AddChildTrack(std::string name) {
  auto track = std::make_unique<TrackAsset>();
  track->set_name(std::move(name));
  // A plain back pointer is enough, as the parent owns the child; mutedInHierarchy climbs through
  // it.
  track->parent_ = this;
  children_.push_back(std::move(track));
  return children_.back().get();
}

TrackAsset* TimelineAsset::AddTrack(std::string name) {
  auto track = std::make_unique<TrackAsset>();
  track->set_name(std::move(name));
  tracks_.push_back(std::move(track));
  return tracks_.back().get();
}

// The director compares its time with this value to detect the end. It is computed anew on each
// call, so clips changed after loading are taken into account.
double TimelineAsset::duration() const {
  double end = 0.0;
  for (const auto& track : tracks_) end = std::max(end, LatestEnd(*track));
  return end;
}

}  // namespace engine
