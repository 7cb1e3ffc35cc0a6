/*
 * Turns a recorded frame into text in recording order. WriteFrameText walks the buffers and hands
 * each command to a Writer, whose Line prints the camera and buffer prefix and then visits the
 * command variant, so that overload resolution picks the Write for its type. Those overloads build
 * on shared helpers for numbers, matrices, names, targets and materials, which all append to the
 * same stream and leave ending the line to Line. FrameText collects the output in a string, while
 * WriteFrameTextFile sends it through a temporary file with the default options.
 */
#include "platform/render/frame_text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"

namespace engine {
namespace {

// Holds references to the stream and the options, so both must outlive it; WriteFrameText keeps it
// on the stack for a single call.
class Writer {
 public:
  Writer(std::ostream& out, const FrameTextOptions& options) : out_(out), options_(options) {}

  void Line(const RecordedBuffer& buffer, const Command& command) {
    out_ << (buffer.camera ? buffer.camera->name() : std::string("?")) << " | " << Shader::IdToName(buffer.nameId)
         << " | ";
    // There is no catch-all overload, so a command type added to the variant does not compile
    // until it has a Write of its own.
    std::visit([this](const auto& c) { Write(c); }, command);
    out_ << '\n';
  }

 private:
  void Number(float v) {
    char text[32];
    // Six digits hide the noise of widening to double: 0.1f prints as 0.1, while 1234567 becomes
    // 1.23457e+06. The longest results stay far below the 32 bytes.
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
    // "-0" reads as 0: both draw the same.
    out_ << (std::string(text) == "-0" ? "0" : text);
  }
  void Vector(const glm::vec4& v) {
    out_ << '(';
    for (int i = 0; i < 4; ++i) {
      if (i) out_ << ", ";
      Number(v[i]);
    }
    out_ << ')';
  }
  void Matrix(const glm::mat4& m) {
    if (!options_.matrices) {
      out_ << "[matrix]";
      return;
    }
    out_ << '[';
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        if (c || r) out_ << ' ';
        // glm indexes by column and then row, so a translation, held in column 3, comes out as the
        // 13th to 15th numbers.
        Number(m[c][r]);
      }
    }
    out_ << ']';
  }
  void Name(int32_t id) { out_ << Shader::IdToName(id); }
  void Target(const RenderTargetIdentifier& t) {
    switch (t.kind) {
      case RenderTargetIdentifier::Kind::None: out_ << "none"; break;
      case RenderTargetIdentifier::Kind::CameraTarget: out_ << "camera"; break;
      case RenderTargetIdentifier::Kind::ColorBufferA: out_ << "colorA"; break;
      case RenderTargetIdentifier::Kind::ColorBufferB: out_ << "colorB"; break;
      case RenderTargetIdentifier::Kind::Temporary: out_ << "tmp:" << Shader::IdToName(t.id); break;
      case RenderTargetIdentifier::Kind::Texture: {
        // The reference is resolved when the text is written, not when the command was recorded,
        // so a null result has to be handled here.
        const Object* o = t.texture.Get();
        out_ << "tex:" << (o ? o->name() : std::string("(gone)"));
        break;
      }
    }
  }
  void MaterialPass(const ObjectRef& ref, int32_t pass) {
    // The cast gives null both when the reference no longer resolves and when it names an object
    // that is not a Material; both read as gone.
    const auto* m = dynamic_cast<const Material*>(ref.Get());
    if (!m) {
      out_ << "material=(gone) pass=" << pass;
      return;
    }
    out_ << "material=" << m->name() << '(' << (m->shader() ? m->shader()->shaderName() : std::string()) << ") pass=" << pass;
    // A negative pass, such as a blit's -1, has no name to look up, so the text stops at
    // "pass=-1".
    if (m->shader() && pass >= 0) out_ << ':' << m->shader()->GetPassName(pass);
  }

  void Write(const command::SetViewProjection& c) {
    out_ << "SetViewProjection view=";
    Matrix(c.view);
    out_ << " projection=";
    Matrix(c.projection);
  }
  void Write(const command::SetGlobalFloat& c) {
    out_ << "SetGlobalFloat ";
    Name(c.id);
    out_ << '=';
    Number(c.value);
  }
  void Write(const command::SetGlobalVector& c) {
    out_ << "SetGlobalVector ";
    Name(c.id);
    out_ << '=';
    Vector(c.value);
  }
  void Write(const command::SetGlobalMatrix& c) {
    out_ << "SetGlobalMatrix ";
    Name(c.id);
    out_ << '=';
    Matrix(c.value);
  }
  void Write(const command::SetKeyword& c) {
    out_ << (c.enabled ? "EnableKeyword " : "DisableKeyword ");
    Name(c.id);
  }
  void Write(const command::SetGlobalTexture& c) {
    out_ << "SetGlobalTexture ";
    Name(c.id);
    out_ << '=';
    Target(c.texture);
  }
  void Write(const command::GetTemporaryRT& c) {
    out_ << "GetTemporaryRT ";
    Name(c.id);
    out_ << " size=" << c.descriptor.width << 'x' << c.descriptor.height << " depth=" << c.descriptor.depthBufferBits
         << " format=" << static_cast<int>(c.descriptor.format) << " filter=" << static_cast<int>(c.descriptor.filter);
  }
  void Write(const command::ReleaseTemporaryRT& c) {
    out_ << "ReleaseTemporaryRT ";
    Name(c.id);
  }
  void Write(const command::SetRenderTarget& c) {
    out_ << "SetRenderTarget color=";
    for (int i = 0; i < c.colorCount; ++i) {
      if (i) out_ << ',';
      Target(c.colors[static_cast<std::size_t>(i)]);
    }
    if (c.colorCount == 0) out_ << "none";
    out_ << " depth=";
    Target(c.depth);
    // The names are picked by the action's numeric value, so these tables must keep the order of
    // their enums when either side changes.
    static const char* const kLoad[] = {"Load", "Clear", "DontCare"};
    static const char* const kStore[] = {"Store", "Resolve", "StoreAndResolve", "DontCare"};
    out_ << " load=" << kLoad[static_cast<int>(c.loadAction)] << " store=" << kStore[static_cast<int>(c.storeAction)];
  }
  void Write(const command::ClearRenderTarget& c) {
    out_ << "ClearRenderTarget depth=" << (c.clearDepth ? "yes" : "no") << " color=" << (c.clearColor ? "yes" : "no")
         << " value=";
    Vector(c.color);
  }
  void Write(const command::SetViewport& c) {
    out_ << "SetViewport rect=";
    Vector(c.rect);
  }
  void Write(const command::Blit& c) {
    out_ << "Blit source=";
    Target(c.source);
    out_ << " destination=";
    Target(c.destination);
    // A blit with no live material and pass -1 gets no material text. If the material is gone but
    // a pass was chosen, say 0, the line still shows "material=(gone) pass=0".
    if (c.material.IsAlive() || c.pass != -1) {
      out_ << ' ';
      MaterialPass(c.material, c.pass);
    }
  }
  void Write(const command::DrawFullScreen& c) {
    out_ << "DrawFullScreen ";
    MaterialPass(c.material, c.pass);
  }
  void Write(const command::DrawMesh& c) {
    const Object* mesh = c.mesh.Get();
    out_ << "DrawMesh mesh=" << (mesh ? mesh->name() : std::string("(gone)")) << " submesh=" << c.submesh << ' ';
    MaterialPass(c.material, c.pass);
    out_ << " matrix=";
    Matrix(c.matrix);
  }
  void Write(const command::DispatchCompute& c) {
    out_ << "DispatchCompute shader=";
    Name(c.shader);
    out_ << " kernel=";
    Name(c.kernel);
    out_ << " groups=" << c.groupsX << 'x' << c.groupsY << 'x' << c.groupsZ;
  }
  void Write(const command::Stage& c) {
    static const char* const kStages[] = {"Opaque", "Skybox", "Transparent", "PostProcessing"};
    out_ << "Stage " << kStages[static_cast<int>(c.stage)];
  }
  void Write(const command::BeginSample& c) {
    out_ << "BeginSample ";
    Name(c.id);
  }
  void Write(const command::EndSample& c) {
    out_ << "EndSample ";
    Name(c.id);
  }
  void Write(const command::DrawRenderers& c) {
    out_ << "DrawRenderers tags=";
    for (std::size_t i = 0; i < c.drawing.shaderTags.size(); ++i) {
      if (i) out_ << ',';
      Name(c.drawing.shaderTags[i]);
    }
    static const char* const kSorting[] = {"None", "CommonOpaque", "CommonTransparent"};
    // std::hex stays set on the stream, so std::dec must follow the mask; otherwise a later pass
    // index of 10 would print as "a".
    out_ << " sorting=" << kSorting[static_cast<int>(c.drawing.sorting)] << " queue="
         << c.filtering.renderQueueRange.lowerBound << ".." << c.filtering.renderQueueRange.upperBound
         << " layers=0x" << std::hex << c.filtering.layerMask << std::dec;
    // This asks whether an override was set, not whether it is alive; MaterialPass copes with one
    // that no longer resolves.
    if (c.drawing.overrideMaterial != ObjectRef{}) {
      out_ << " override ";
      MaterialPass(c.drawing.overrideMaterial, c.drawing.overrideMaterialPassIndex);
    }
    out_ << " view=";
    Matrix(c.view);
    out_ << " projection=";
    Matrix(c.projection);
    out_ << " culling=";
    Matrix(c.cullingMatrix);
  }

  std::ostream& out_;
  const FrameTextOptions& options_;
};

}  // namespace

// A buffer without commands leaves no line, and an empty frame gives empty text.
void WriteFrameText(std::ostream& out, std::span<const RecordedBuffer> frame, const FrameTextOptions& options) {
  Writer writer(out, options);
  for (const RecordedBuffer& buffer : frame) {
    for (const Command& command : buffer.commands) writer.Line(buffer, command);
  }
}

std::string FrameText(std::span<const RecordedBuffer> frame, const FrameTextOptions& options) {
  std::ostringstream out;
  WriteFrameText(out, frame, options);
  return out.str();
}

}  // namespace engine

namespace engine {

// The text becomes visible under `path` only once it is complete, so a failed write leaves an
// earlier file there untouched. `error` may be null when the caller needs only the result.
bool WriteFrameTextFile(const std::string& path, std::span<const RecordedBuffer> frame, std::string* error) {
  const std::filesystem::path target(path);
  std::filesystem::path part = target;
  // += extends the file name itself, so "frame.txt" becomes "frame.txt.part" in the same
  // directory, and the rename does not have to cross file systems.
  part += ".part";
  {
    // Binary mode keeps each line end a single byte on every platform. The enclosing block closes
    // the stream before the rename, since Windows can refuse to move an open file.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (out) WriteFrameText(out, frame);
    // Flushing here brings out errors, such as a full disk, that the destructor would swallow.
    if (!out || !out.flush()) {
      if (error) *error = "cannot write " + part.string();
      // With an error_code the removal does not throw, and its own failure does not replace the
      // reason already reported.
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, target, ec);
  if (ec) {
    // The message must be built before the removal below, which reuses ec and overwrites it.
    if (error) *error = "cannot move " + part.string() + " to " + path + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace engine
