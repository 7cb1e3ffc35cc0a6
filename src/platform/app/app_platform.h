// Who the app says it is. The headless client reports itself as an Android
// player, not an editor, so the game runs in bundle mode; tests switch to an
// editor form to reach the loose-file paths. Also holds the process's launch
// arguments, which the start-up code reads as a player reads its own.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { AndroidPlayer, IosPlayer, WindowsPlayer, WindowsEditor, MacPlayer, MacEditor };

class AppPlatform {
 public:
  static RuntimePlatform platform();
  static bool isEditor();
  static void SetPlatform(RuntimePlatform platform);  // tests

  // The launch arguments: the program's own path first, then the app's
  // arguments in order (what follows nox-client's own options).
  static const std::vector<std::string>& GetCommandLineArgs();
  static void SetCommandLineArgs(std::vector<std::string> args);
};

}  // namespace engine
