// What a timeline's script playables are told about themselves each frame.
#pragma once

namespace engine {

class Director;
class TimelineClip;

// The running graph of one director; its resolver is that director.
class PlayableGraph {
 public:
  explicit PlayableGraph(Director* resolver) : resolver_(resolver) {}
  Director* GetResolver() const { return resolver_; }

 private:
  Director* resolver_;
};

// One clip's playable inside a running graph.
struct Playable {
  PlayableGraph* graph = nullptr;
  TimelineClip* clip = nullptr;
  PlayableGraph& GetGraph() const { return *graph; }
};

// The per-frame record of a playable, handed on by value.
struct FrameInfo {
  float weight = 1.0f;
  float deltaTime = 0.0f;
  float effectiveSpeed = 1.0f;
  int frameId = 0;
};

}  // namespace engine
