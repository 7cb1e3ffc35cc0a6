// The timeline player: a component that plays one timeline asset through a
// playable graph. Tests drive it with Play/Pause/Stop, set_time + Evaluate,
// or Advance(seconds); under the frame loop Update advances it by scaled time.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/timeline/playable.h"
#include "platform/timeline/timeline_asset.h"

namespace engine {

enum class DirectorWrapMode { Hold, None };

class Director : public Behaviour {
 public:
  static void RegisterType();

  // Templates name it as {"asset": "path.timeline"}; the field keeps a loaded
  // asset from being unloaded while the director lives.
  Handle<TimelineAsset> playableAsset;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;

  double time() const { return time_; }
  void set_time(double seconds) { time_ = seconds; }
  bool isPlaying() const { return playing_; }
  bool hasGraph() const { return graph_ != nullptr; }
  // The graph's root playable speed.
  double speed = 1.0;

  // Builds the graph when there is none and plays from the current time.
  void Play();
  // Keeps the graph; every playing behaviour is paused.
  void Pause();
  // Pauses what plays, stops and destroys the graph, rewinds to 0.
  void Stop();
  // Runs one evaluation at the current time (building the graph if needed).
  void Evaluate();
  // Moves a playing director's time on by seconds × speed and evaluates.
  void Advance(double seconds);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Node {
    TimelineClip* clip;
    TrackAsset* track;
    bool active = false;
  };
  void BuildGraph();
  void AddNodes(TrackAsset& track);
  void EvaluateAt(float deltaTime);
  void PauseActive(float deltaTime);
  Playable PlayableOf(const Node& node) { return {graph_.get(), node.clip}; }

  std::unique_ptr<PlayableGraph> graph_;
  std::vector<Node> nodes_;
  double time_ = 0.0;
  bool playing_ = false;
  int frame_ = 0;
};

}  // namespace engine
