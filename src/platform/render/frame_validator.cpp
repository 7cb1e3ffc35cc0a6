/*
 * Replays a frame's commands in order against a small model of its temporary targets and gathers a
 * sentence for each fault. Run sets where_ before it visits a command, so that Report can say
 * where the fault lies; the Check overloads then move a target between states or go through Use
 * and Pass to test what the command names. The target states span all buffers, so one buffer may
 * use what an earlier one got.
 */
#include "platform/render/frame_validator.h"

#include <map>
#include <type_traits>

#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

// An id absent from the map was not got yet, a third state that Use reports differently from
// Released.
enum class TargetState { Live, Released };

class Validator {
 public:
  std::vector<std::string> problems;

  void Run(std::span<const RecordedBuffer> frame) {
    for (const RecordedBuffer& buffer : frame) {
      for (std::size_t i = 0; i < buffer.commands.size(); ++i) {
        where_ = "'" + Shader::IdToName(buffer.nameId) + "' of camera '" +
                 (buffer.camera ? buffer.camera->name() : std::string("?")) + "', command " + std::to_string(i + 1);
        std::visit([this](const auto& c) { Check(c); }, buffer.commands[i]);
      }
    }
    // Pushed directly instead of through Report, because where_ still names the last command
    // visited. The map yields these by id, not in the order the targets were got.
    for (const auto& [id, state] : targets_) {
      if (state == TargetState::Live)
        problems.push_back("temporary target '" + Shader::IdToName(id) + "' is not released in the frame that got it");
    }
  }

 private:
  void Report(const std::string& what) { problems.push_back(where_ + ": " + what); }

  void Use(const RenderTargetIdentifier& target, const char* as) {
    if (target.kind != RenderTargetIdentifier::Kind::Temporary) return;
    const auto it = targets_.find(target.id);
    const std::string name = "'" + Shader::IdToName(target.id) + "'";
    if (it == targets_.end()) Report(std::string(as) + " uses temporary target " + name + " before it was got");
    else if (it->second == TargetState::Released) Report(std::string(as) + " uses temporary target " + name + " after its release");
  }

  void Pass(const ObjectRef& materialRef, int32_t pass, bool allowAll, const char* what) {
    const auto* material = dynamic_cast<const Material*>(materialRef.Get());
    if (!material) {
      Report(std::string(what) + " names a material that is gone");
      return;
    }
    // Blits and mesh draws may carry -1, while full-screen draws and overrides need a real index.
    // For a shader with two passes, 0 and 1 are accepted and 2 is reported.
    if (allowAll && pass == -1) return;
    if (pass < 0 || pass >= material->passCount())
      Report(std::string(what) + " names pass " + std::to_string(pass) + " of material '" + material->name() +
             "', whose shader has " + std::to_string(material->passCount()));
  }

  void Check(const command::GetTemporaryRT& c) {
    if (c.descriptor.width < 1 || c.descriptor.height < 1)
      Report("temporary target '" + Shader::IdToName(c.id) + "' of " + std::to_string(c.descriptor.width) + " x " +
             std::to_string(c.descriptor.height) + " pixels");
    const auto it = targets_.find(c.id);
    if (it != targets_.end() && it->second == TargetState::Live)
      Report("temporary target '" + Shader::IdToName(c.id) + "' got again while live");
    // Set even after a report, so checking goes on as if the get had worked; a released id becomes
    // live again.
    targets_[c.id] = TargetState::Live;
  }
  void Check(const command::ReleaseTemporaryRT& c) {
    const auto it = targets_.find(c.id);
    // A second release in a row is reported too, as the first left the state at Released.
    if (it == targets_.end() || it->second != TargetState::Live)
      Report("temporary target '" + Shader::IdToName(c.id) + "' released while not held");
    else
      it->second = TargetState::Released;
  }
  void Check(const command::SetRenderTarget& c) {
    for (int i = 0; i < c.colorCount; ++i) Use(c.colors[static_cast<std::size_t>(i)], "a render target");
    Use(c.depth, "a depth target");
  }
  void Check(const command::SetGlobalTexture& c) { Use(c.texture, "a global texture"); }
  void Check(const command::Blit& c) {
    Use(c.source, "a blit's source");
    Use(c.destination, "a blit's destination");
    if (c.material.IsAlive() || c.pass != -1) Pass(c.material, c.pass, true, "a blit");
  }
  void Check(const command::DrawFullScreen& c) { Pass(c.material, c.pass, false, "a full-screen draw"); }
  void Check(const command::DrawMesh& c) { Pass(c.material, c.pass, true, "a mesh draw"); }
  void Check(const command::DrawRenderers& c) {
    if (c.drawing.overrideMaterial != ObjectRef{})
      Pass(c.drawing.overrideMaterial, c.drawing.overrideMaterialPassIndex, false, "a renderers draw");
  }
  // Takes the command types that have nothing to check. An exact non-template overload wins over
  // it, but a new command type lands here silently until it gets its own Check.
  template <class T>
  void Check(const T&) {}

  std::string where_;
  std::map<int32_t, TargetState> targets_;
};

}  // namespace

std::vector<std::string> ValidateFrame(std::span<const RecordedBuffer> frame) {
  Validator v;
  v.Run(frame);
  // A member of a local is not moved implicitly on return, so without std::move the vector would
  // be copied.
  return std::move(v.problems);
}

}  // namespace engine
