#include "ui/timeline/custom_signal_behaviour.h"

#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/timeline/timeline_asset.h"
#include "ui/timeline/signal_manager.h"

namespace {

template <class V>
void ReadField(const nlohmann::json& fields, const char* name, V& out) {
  const auto it = fields.find(name);
  if (it == fields.end()) return;
  if constexpr (std::is_same_v<V, bool>) {
    if (!it->is_boolean()) throw std::invalid_argument(std::string("signal clip: '") + name + "' is not a bool");
  } else {
    if (!it->is_string()) throw std::invalid_argument(std::string("signal clip: '") + name + "' is not a text");
  }
  out = it->get<V>();
}

}  // namespace

void CustomSignalBehaviour::RegisterClipType() {
  engine::TimelineClipTypes::Register(kClipType, [](engine::TimelineClip& clip, const nlohmann::json& fields) {
    auto behaviour = std::make_unique<CustomSignalBehaviour>();
    ReadField(fields, "MsgName", behaviour->MsgName);
    ReadField(fields, "Params", behaviour->Params);
    ReadField(fields, "ExecAtBeginFrame", behaviour->ExecAtBeginFrame);
    ReadField(fields, "PauseAfterExec", behaviour->PauseAfterExec);
    // The clip is known from the start: no mixer has to hand it over.
    behaviour->Clip = &clip;
    clip.behaviour = std::move(behaviour);
  });
}

void CustomSignalBehaviour::Inherit_OnBehaviourPlay(Playable, FrameInfo) {
  if (ExecAtBeginFrame) Fire();
}

void CustomSignalBehaviour::Inherit_OnBehaviourPause(Playable, FrameInfo, bool end) {
  if (!ExecAtBeginFrame && end) Fire();
}

void CustomSignalBehaviour::Fire() {
  engine::Director* pd = director();
  if (PauseAfterExec && pd) pd->Pause();
  SignalManager::Notify(pd, MsgName, this, Params);
}
