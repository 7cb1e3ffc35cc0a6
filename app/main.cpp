// nox-client: the headless game client.
//   nox-client --app DIR --data DIR [--frames N] [--fps F] [--dump-frame N FILE]
//              [--screen WxH] [--orientation NAME] [--safe-area X,Y,W,H] [ARGS...]
//   nox-client --list-types
// Sets the app package and data folders, hands ARGS to the app as its launch
// arguments, loads the package's first scene and runs the frame loop in real
// time until N frames have run or the app quits. --dump-frame writes the
// render commands frame N recorded to FILE as text, one command a line.
// --list-types prints every
// registered component type, asset type, script class and pooled class, one
// a line ("component UI.Text", "asset Texture2D", "class Nox.LogManager",
// "reference GameEngine.DownloadStartEventArgs"), and exits.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "all_types.h"
#include "core/pool/reference_type.h"
#include "diagnostics/debug_options_startup.h"
#include "platform/app/app_manifest.h"
#include "platform/app/app_paths.h"
#include "platform/app/app_platform.h"
#include "platform/assets/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/time.h"
#include "platform/lua/class_info.h"
#include "platform/object/component_registry.h"
#include "platform/prefs/prefs.h"
#include "platform/render/frame_text.h"
#include "platform/render/render_pipeline.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/screen_options.h"

namespace {

constexpr float kDefaultFps = 60.0f;

int Usage() {
  std::fprintf(stderr,
               "usage: nox-client --app DIR --data DIR [--frames N] [--fps F] [--dump-frame N FILE]\n"
               "                  [--screen WxH] [--orientation NAME] [--safe-area X,Y,W,H] [ARGS...]\n"
               "       nox-client --list-types\n");
  return 2;
}

int ListTypes() {
  for (const engine::ComponentType* type : engine::ComponentRegistry::All())
    std::printf("component %s\n", type->name().c_str());
  for (const std::string& name : engine::AssetTypes::Names()) std::printf("asset %s\n", name.c_str());
  for (const auto& info : engine::lua::detail::Registry::Instance().classes()) {
    if (!info->full_name.empty()) std::printf("class %s\n", info->full_name.c_str());
  }
  for (const std::string& name : GameEngine::ReferenceType::Names()) std::printf("reference %s\n", name.c_str());
  return 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "nox-client: %s\n", message.c_str());
  return 1;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::string app, data;
  int64_t frames = 0;
  float fps = kDefaultFps;
  int64_t dumpFrame = 0;
  std::string dumpFile;
  std::vector<std::string> args{argv[0]};
  engine::ScreenOptions screen;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool takes_value = a == "--app" || a == "--data" || a == "--frames" || a == "--fps" || a == "--screen" ||
                             a == "--orientation" || a == "--safe-area";
    if (takes_value && i + 1 >= argc) return Usage();
    if (a == "--app") app = argv[++i];
    else if (a == "--data") data = argv[++i];
    else if (a == "--dump-frame") {
      if (i + 2 >= argc || !ParseNumber(argv[i + 1], dumpFrame) || dumpFrame < 1) return Usage();
      dumpFile = argv[i + 2];
      i += 2;
    } else if (a == "--frames") {
      if (!ParseNumber(argv[++i], frames) || frames < 0) return Usage();
    } else if (a == "--fps") {
      if (!ParseNumber(argv[++i], fps) || !(fps > 0.0f)) return Usage();
    } else if (a == "--screen") {
      if (!screen.ReadSize(argv[++i], &error)) return Fail(error);
    } else if (a == "--orientation") {
      if (!screen.ReadOrientation(argv[++i], &error)) return Fail(error);
    } else if (a == "--safe-area") {
      if (!screen.ReadSafeArea(argv[++i], &error)) return Fail(error);
    } else if (a == "--list-types") {
      RegisterAllTypes();
      return ListTypes();
    } else if (a == "--help" || a == "-h") return Usage();
    else args.emplace_back(a);
  }
  if (app.empty() || data.empty()) return Usage();
  if (!screen.Apply(&error)) return Fail(error);

  if (!engine::AppPaths::Configure(app, data, &error)) return Fail("unusable app package or data folder: " + error);
  const std::optional<engine::AppManifest> manifest = engine::AppManifest::Read(app, &error);
  if (!manifest) return Fail("unusable app package: " + error);
  engine::AppPlatform::SetCommandLineArgs(std::move(args));

  engine::MainThreadDispatcher::Initialize();
  RegisterAllTypes();
  if (!engine::SceneManager::LoadScene(manifest->firstScene))
    return Fail("unusable app package: its first scene '" + manifest->firstScene + "' cannot be loaded");
  RegisterDebugOptions();
  bool dumped = false;
  std::string dumpError;
  engine::Engine::Run(fps, frames, [&] {
    if (dumpFrame > 0 && engine::Time::frameCount() == dumpFrame) {
      dumped = engine::WriteFrameTextFile(dumpFile, engine::RenderPipeline::lastFrame(), &dumpError);
    }
    return false;
  });
  engine::Prefs::Close();
  engine::SceneManager::Reset();
  engine::Resources::UnloadUnusedAssets();
  if (dumpFrame > 0 && !dumped) {
    return Fail(dumpError.empty() ? "frame " + std::to_string(dumpFrame) + " was not reached; nothing dumped"
                                  : "cannot dump frame " + std::to_string(dumpFrame) + ": " + dumpError);
  }
  return 0;
}
