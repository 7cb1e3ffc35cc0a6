/*
 * Plays a timeline's hit tracks with one jump between them. Start collects the tracks whose name
 * contains hit, along with their time spans, and calls PlayHit, which unmutes up to three of them
 * and plays from zero. Update then counts down to the end of the chosen track and moves the
 * director to the start of hit7.
 */
#include "ui/timeline/timeline_test.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

void TimelineTest::RegisterType() {
  NOX_COMPONENT(TimelineTest, "TimelineTest", engine::Behaviour).Field("secondNum", &TimelineTest::secondNum);
}

void TimelineTest::Start() {
  director = sceneObject()->GetComponent<engine::Director>();
  if (!director || !director->playableAsset) {
    engine::Console::Warning("TimelineTest: no director with a timeline on " + sceneObject()->name());
    return;
  }
  for (const auto& track : director->playableAsset->tracks()) {
    if (track->name().find("hit") == std::string::npos) continue;
    track->muted = true;
    hitTrackAssetDic[track->name()] = track.get();
    // Starting values for the search: clips from 2 to 4 and from 5 to 9 give {2, 9}. A track
    // without clips keeps {1000000, 0}.
    double first = 1000000.0, last = 0.0;
    for (const auto& child : track->childTracks())
      for (const auto& clip : child->clips()) {
        first = std::min(first, clip->start);
        last = std::max(last, clip->end());
      }
    hitTrackAssetTimeDic[track->name()] = {first, last};
  }
  PlayHit();
}

void TimelineTest::PlayHit() {
  if (!director) return;
  for (auto& [name, track] : hitTrackAssetDic) track->muted = true;
  const std::string second = "hit" + std::to_string(secondNum);
  // With secondNum 3 this unmutes hit1, hit3 and hit7; a name that was not collected is passed
  // over.
  for (const std::string& name : {std::string("hit1"), second, std::string("hit7")})
    if (const auto it = hitTrackAssetDic.find(name); it != hitTrackAssetDic.end()) it->second->muted = false;
  director->extrapolationMode = engine::DirectorWrapMode::Hold;
  director->set_time(0.0);
  director->Play();
  const auto wait = hitTrackAssetTimeDic.find(second);
  waiting_ = wait != hitTrackAssetTimeDic.end() && hitTrackAssetTimeDic.count("hit7");
  if (!waiting_) {
    engine::Console::Warning("TimelineTest: no tracks " + second + " and hit7 to jump between");
    return;
  }
  // Playback starts at 0, so at normal speed the track's end time is also the time to wait.
  waitLeft_ = wait->second[1];
}

void TimelineTest::Update() {
  if (!waiting_) return;
  waitLeft_ -= engine::Time::deltaTime();
  if (waitLeft_ > 0.0) return;
  waiting_ = false;
  // Waiting begins only when hit7 has a span, so this lookup finds an entry and inserts none.
  if (director) director->set_time(hitTrackAssetTimeDic["hit7"][0]);
}
