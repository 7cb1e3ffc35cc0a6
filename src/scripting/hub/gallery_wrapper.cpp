/*
 * Saves images through the phone gallery plug-in. A screenshot first needs a routine on the main
 * behaviour, which waits for the end of the frame, encodes the picture and then joins the path for
 * ready-made bytes.
 */
#include "scripting/hub/gallery_wrapper.h"

#include <vector>

#include "core/config/env_helper.h"
#include "platform/assets/texture2d.h"
#include "platform/console/console.h"
#include "platform/engine/routine.h"
#include "platform/gallery/phone_gallery.h"
#include "platform/ui/screen_capture.h"

namespace {

// The parameters are taken by value because the routine resumes after its caller has returned,
// when references would dangle.
engine::Routine CaptureAndSave(std::string album, std::string filename, GalleryWrapper::Callback callback) {
  co_await engine::EndOfFrame{};
  std::vector<uint8_t> png;
  if (auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture()) png = frame->EncodeToPNG();
  // Covers both a capture without a texture and an encoding without bytes.
  if (png.empty()) {
    if (callback) callback(false, filename);
    co_return;
  }
  GalleryWrapper::SaveImageToGallery(png, album, filename, std::move(callback));
}

}  // namespace

void GalleryWrapper::SaveScreenshotToGallery(const std::string& album, const std::string& filename,
                                             Callback callback) {
  engine::Behaviour* host = EnvHelper::MainBehaviour.Get();
  // Without a host no routine can run, so the callback hears of the failure before this call
  // returns.
  if (!host) {
    engine::Console::Warning("GalleryWrapper: cannot capture '" + filename + "': there is no main behaviour");
    if (callback) callback(false, filename);
    return;
  }
  host->StartRoutine(CaptureAndSave(album, filename, std::move(callback)));
}

void GalleryWrapper::SaveImageToGallery(std::span<const uint8_t> mediaBytes, const std::string& album,
                                        const std::string& filename, Callback callback) {
  engine::PhoneGallery::SaveImageToGallery(mediaBytes, album, filename,
                                           [&callback](bool success, const std::string& path) {
                                             if (callback) callback(success, path);
                                           });
}
