#include "platform/timeline/director.h"

#include "platform/engine/time.h"
#include "platform/object/component_registry.h"

namespace engine {

void Director::RegisterType() {
  NOX_COMPONENT(engine::Director, "Timeline.Director", engine::Behaviour)
      .Ref("playableAsset", &Director::playableAsset);
}

void Director::BuildGraph() {
  if (graph_ || !playableAsset) return;
  graph_ = std::make_unique<PlayableGraph>(this);
  for (const auto& track : playableAsset->tracks()) AddNodes(*track);
  for (const Node& n : nodes_) n.clip->behaviour->OnPlayableCreate(PlayableOf(n));
  for (const Node& n : nodes_) n.clip->behaviour->OnGraphStart(PlayableOf(n));
}

void Director::AddNodes(TrackAsset& track) {
  for (const auto& clip : track.clips())
    if (clip->behaviour) nodes_.push_back({clip.get(), &track});
  for (const auto& child : track.childTracks()) AddNodes(*child);
}

void Director::Play() {
  BuildGraph();
  if (!graph_) return;
  playing_ = true;
  EvaluateAt(0.0f);
}

void Director::Pause() {
  playing_ = false;
  PauseActive(0.0f);
}

void Director::Stop() {
  playing_ = false;
  if (!graph_) return;
  PauseActive(0.0f);
  // The graph may be torn down from inside a notification; work on a copy.
  std::vector<Node> nodes = std::move(nodes_);
  nodes_.clear();
  for (const Node& n : nodes) n.clip->behaviour->OnGraphStop(PlayableOf(n));
  for (const Node& n : nodes) n.clip->behaviour->OnPlayableDestroy(PlayableOf(n));
  graph_.reset();
  time_ = 0.0;
}

void Director::Evaluate() {
  BuildGraph();
  EvaluateAt(0.0f);
}

void Director::Advance(double seconds) {
  if (!playing_ || !graph_) return;
  const double step = seconds * speed;
  time_ += step;
  const double duration = playableAsset ? playableAsset->duration() : 0.0;
  if (time_ >= duration) {
    if (extrapolationMode == DirectorWrapMode::Hold) {
      time_ = duration;
      EvaluateAt(static_cast<float>(step));
      return;
    }
    // Past the end the clips that ended are paused at the end time, then the
    // director stops, unless a clip moved the time back into the timeline.
    time_ = duration;
    EvaluateAt(static_cast<float>(step));
    if (time_ >= duration) Stop();
    return;
  }
  EvaluateAt(static_cast<float>(step));
}

void Director::EvaluateAt(float deltaTime) {
  if (!graph_) return;
  const int frame = ++frame_;
  const FrameInfo info{1.0f, deltaTime, static_cast<float>(speed), frame_};
  // A notification may evaluate again (a jump in time): that evaluation
  // covered every clip at the new time, so this one ends.
  for (std::size_t i = 0; i < nodes_.size() && graph_ && frame_ == frame; ++i) {
    Node& n = nodes_[i];
    const bool inside = !n.track->mutedInHierarchy() && time_ >= n.clip->start && time_ < n.clip->end();
    ScriptPlayableBehaviour* b = n.clip->behaviour.get();
    if (inside && playing_ && !n.active) {
      n.active = true;
      b->OnBehaviourPlay(PlayableOf(n), info);
      // The hook may have stopped the director (its nodes are gone) or evaluated again.
      if (!graph_ || frame_ != frame) break;
    } else if (!inside && n.active) {
      n.active = false;
      b->OnBehaviourPause(PlayableOf(n), info);
      continue;
    }
    if (!inside) continue;
    b->PrepareData(PlayableOf(n), info);
    b->PrepareFrame(PlayableOf(n), info);
    b->ProcessFrame(PlayableOf(n), info, n.track->boundObject.Get());
  }
}

void Director::PauseActive(float deltaTime) {
  const FrameInfo info{1.0f, deltaTime, static_cast<float>(speed), frame_};
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (!nodes_[i].active) continue;
    nodes_[i].active = false;
    nodes_[i].clip->behaviour->OnBehaviourPause(PlayableOf(nodes_[i]), info);
  }
}

void Director::Update() { Advance(Time::deltaTime()); }

void Director::OnDestroy() { Stop(); }

}  // namespace engine
