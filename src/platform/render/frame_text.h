// A recorded frame as readable text: one command a line, with the camera and
// the buffer that carried it and the command's parameters:
//   FishCamera | OverrideCameraRenderFeature | SetGlobalFloat _KeshPerspectiveRenderer=1
// Targets read "camera", "colorA", "colorB", "tmp:<property>" or
// "tex:<name>"; materials "<material>(<shader>)" with "pass=<index>:<name>";
// numbers in the shortest form that keeps six significant digits.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "platform/render/render_context.h"

namespace engine {

struct FrameTextOptions {
  // Matrices in full (16 numbers, column by column); off, "[matrix]".
  bool matrices = true;
};

void WriteFrameText(std::ostream& out, std::span<const RecordedBuffer> frame, const FrameTextOptions& options = {});
std::string FrameText(std::span<const RecordedBuffer> frame, const FrameTextOptions& options = {});
// The text into the file `path`, written beside it and renamed into place;
// false with the reason in `error` when it cannot be written.
bool WriteFrameTextFile(const std::string& path, std::span<const RecordedBuffer> frame, std::string* error);

}  // namespace engine
