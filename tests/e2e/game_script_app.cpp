/*
 * Builds a private copy of the demo with a test's files laid over it, packs it once on
 * construction, and runs the client on that package as often as asked, with the same data folder
 * each time.
 */
#include "e2e/game_script_app.h"

#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

// dir_ is declared before the two paths, so it exists when they are derived from it.
GameScriptApp::GameScriptApp(const std::map<std::string, std::string>& files)
    : app_(dir_ / "app"), data_(dir_ / "data") {
  const fs::path source = dir_ / "source";
  fs::copy(fs::path(NOX_SOURCE_DIR) / "examples/demo", source, fs::copy_options::recursive);
  for (const auto& [rel, text] : files) {
    const fs::path path = source / rel;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A failed pack is only recorded, so tests check packed() before Run.
  packed_ = Pack({"demo", "--source", source.string(), app_.string()}) == 0;
}

ClientRun GameScriptApp::Run(const std::vector<std::string>& args, int frames) const {
  return RunClient(app_, data_, args, frames);
}

std::string FixtureText(const std::string& rel) {
  std::ifstream in(fs::path(NOX_SOURCE_DIR) / "tests/fixtures" / rel, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace e2e
