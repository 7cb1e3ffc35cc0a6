// The demo app package as nox-pack builds it, and nox-client runs of it as a
// child process: what it printed, line by line, and how it ended.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

struct ClientRun {
  // The exit status; -1 when the client did not exit by itself (a crash).
  int status = -1;
  std::vector<std::string> lines;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  // The first line at or after `from` that contains `needle`, or npos.
  std::size_t Find(const std::string& needle, std::size_t from = 0) const;
  std::size_t Count(const std::string& needle) const;
  // The lines that report an error or an exception.
  std::vector<std::string> Errors() const;
  std::string Text() const;
};

// "AppConfig:" + Base64 of `json`, as the platform hands the app configuration over.
std::string AppConfigArg(const std::string& json);

// A package of its own for one test (a copy of the demo package, which is
// built once per test run), with the data folder beside it.
class DemoPackage {
 public:
  DemoPackage();
  // A package of the demo's sources with the game's main module replaced by
  // `gameMain` and `files` (path below the sources -> content) added.
  explicit DemoPackage(const std::string& gameMain, const std::map<std::string, std::string>& files = {});
  const std::filesystem::path& app() const { return app_; }
  std::filesystem::path shipped(const std::string& rel) const { return app_ / "shipped/src" / rel; }
  std::filesystem::path builtin(const std::string& rel) const { return app_ / "builtin" / rel; }
  // The writable resource folder the client's runs share.
  std::filesystem::path local(const std::string& rel) const { return dir_ / "data/persistent/src" / rel; }

  // Runs nox-client on the package for at most `frames` frames at a high rate;
  // `environment` ("NAME=value ...") is set for the client alone.
  ClientRun Run(const std::vector<std::string>& args, int frames, const std::string& environment = "") const;
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path app_;
};

// Runs nox-client on the package `app` with the data folder `data` for at
// most `frames` frames at a high rate, with `environment` ("NAME=value ...")
// added to its environment.
ClientRun RunClient(const std::filesystem::path& app, const std::filesystem::path& data,
                    const std::vector<std::string>& args, int frames, const std::string& environment = "");

// Runs nox-pack with `args`; its exit status.
int Pack(const std::vector<std::string>& args);

}  // namespace e2e
