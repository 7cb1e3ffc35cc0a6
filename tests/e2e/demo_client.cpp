/*
 * Builds demo packages with nox-pack, runs nox-client on them and turns the printed output into
 * searchable lines. Both programs start through CommandLine and RunCommand, so both get the same
 * time limit and merged output. The default package is built once per process and copied for each
 * DemoPackage, so a test can damage its copy without affecting others.
 */
#include "e2e/demo_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/codec/base64.h"
#include "support/run_command.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;
using testing_support::ShellQuote;

// A hung client fails its test instead of the whole run.
constexpr int kTimeoutSeconds = 120;

// Yields for example: timeout 120 env NAME=value 'program' 'arg' 2>&1. The program and arguments
// are quoted, but `environment` goes in raw so that the shell can split and expand it; callers
// quote its values themselves. Placing env after timeout keeps the variables away from timeout
// itself.
std::string CommandLine(const std::string& program, const std::vector<std::string>& args,
                        const std::string& environment = "") {
  std::string line = "timeout ";
  line.append(std::to_string(kTimeoutSeconds)).append(" ");
  if (!environment.empty()) line.append("env ").append(environment).append(" ");
  line.append(ShellQuote(program));
  for (const auto& arg : args) line.append(" ").append(ShellQuote(arg));
  return line.append(" 2>&1");
}

// The first call packs and later calls return the same path. A failed pack is reported once and
// not retried.
const fs::path& BuiltPackage() {
  static const auto dir = std::make_unique<testing_support::TempDir>();
  static const fs::path app = [] {
    const fs::path out = *dir / "demo";
    if (Pack({"demo", out.string()}) != 0) ADD_FAILURE() << "nox-pack demo failed";
    return out;
  }();
  return app;
}

}  // namespace

std::size_t ClientRun::Find(const std::string& needle, std::size_t from) const {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string::npos) return i;
  return npos;
}

// Counts matching lines, not occurrences: a line holding `needle` twice adds one.
std::size_t ClientRun::Count(const std::string& needle) const {
  std::size_t n = 0;
  for (const auto& line : lines) n += line.find(needle) != std::string::npos;
  return n;
}

std::vector<std::string> ClientRun::Errors() const {
  std::vector<std::string> errors;
  for (const auto& line : lines)
    if (line.starts_with("[Error]") || line.starts_with("[Exception]") || line.starts_with("[Assert]"))
      errors.push_back(line);
  return errors;
}

std::string ClientRun::Text() const {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::string AppConfigArg(const std::string& json) {
  return "AppConfig:" + engine::Base64::Encode({reinterpret_cast<const uint8_t*>(json.data()), json.size()});
}

int Pack(const std::vector<std::string>& args) {
  const auto result = RunCommand(CommandLine(std::string(NOX_BINARY_DIR) + "/tools/nox-pack", args));
  if (result.status != 0) ADD_FAILURE() << "nox-pack failed:\n" << result.output;
  return result.status;
}

DemoPackage::DemoPackage() : app_(dir_ / "app") {
  fs::copy(BuiltPackage(), app_, fs::copy_options::recursive);
}

// `gameMain` replaces any entry of `files` for the same path. A failed pack is recorded by Pack as
// a test failure, and construction still completes.
DemoPackage::DemoPackage(const std::string& gameMain, const std::map<std::string, std::string>& files)
    : app_(dir_ / "app") {
  const fs::path source = dir_ / "source";
  fs::copy(fs::path(NOX_SOURCE_DIR) / "examples/demo", source, fs::copy_options::recursive);
  std::map<std::string, std::string> all = files;
  all["lua/nox/main.lua"] = gameMain;
  for (const auto& [relative, content] : all) {
    fs::create_directories((source / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // Pack reads it.
    std::ofstream(source / relative, std::ios::binary) << content;
  }
  Pack({"demo", "--source", source.string(), app_.string()});
}

// The data folder outlives a run, so a second Run on the same package starts from what the first
// left.
ClientRun DemoPackage::Run(const std::vector<std::string>& args, int frames, const std::string& environment) const {
  return RunClient(app_, dir_ / "data", args, frames, environment);
}

ClientRun RunClient(const fs::path& app, const fs::path& data, const std::vector<std::string>& args, int frames,
                    const std::string& environment) {
  std::vector<std::string> all{"--app", app.string(), "--data", data.string(), "--frames",
                               std::to_string(frames), "--fps", "1000"};
  all.insert(all.end(), args.begin(), args.end());
  const auto result = RunCommand(CommandLine(std::string(NOX_BINARY_DIR) + "/app/nox-client", all, environment));
  // For example, 139 (128 + 11, a segmentation fault) becomes -1, while an exit status of 1 stays
  // 1.
  ClientRun run;
  // timeout answers 124 for a hang and 128 + the signal for a crash.
  run.status = result.status == 124 || result.status > 128 ? -1 : result.status;
  std::istringstream in(result.output);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

}  // namespace e2e
