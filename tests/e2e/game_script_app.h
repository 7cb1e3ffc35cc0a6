// An app package whose game is a test's own Lua: the demo's sources with
// files of the test laid over them ("lua/nox/main.lua" is the game's main
// module; "bundles/..." adds bundle entries), packed by nox-pack into a
// folder of its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/demo_client.h"
#include "support/temp_dir.h"

namespace e2e {

class GameScriptApp {
 public:
  // `files`: a path below the demo's sources ("lua/nox/main.lua") -> its text.
  explicit GameScriptApp(const std::map<std::string, std::string>& files);
  bool packed() const { return packed_; }
  const std::filesystem::path& data() const { return data_; }
  ClientRun Run(const std::vector<std::string>& args, int frames) const;

 private:
  testing_support::TempDir dir_;
  std::filesystem::path app_, data_;
  bool packed_ = false;
};

// A fixture file's text (below tests/fixtures/).
std::string FixtureText(const std::string& rel);

}  // namespace e2e
