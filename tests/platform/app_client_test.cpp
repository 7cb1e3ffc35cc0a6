/*
 * Runs the built nox-client as a child process on app packages written to a temporary folder, and
 * judges it only by exit status and printed text. The fixture writes the packages, and Client
 * starts the program and collects both results. The statuses are told apart throughout: 0 for a
 * finished run, 1 for a package or folder that cannot be used, 2 for a command line that cannot be
 * understood.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ClientRun {
  // Is -1 when the client could not be started or did not exit normally, so a crash by signal
  // matches none of the expected statuses.
  int status;
  std::string output;
};

// Runs nox-client with `args` and answers its exit status and everything it printed.
ClientRun Client(const std::string& args) {
  // popen captures standard output alone, so error output is merged into it. The shell splits
  // `args` at spaces, which lets one string carry several options.
  const std::string command = std::string(NOX_BINARY_DIR) + "/app/nox-client " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // Closing waits for the child to end. The output is read to its end first, so the client never
  // blocks on a full pipe.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A scene whose one root nests `depth` objects, each the only child of the one above.
std::string DeepScene(int depth) {
  // Built with flat loops, so even a depth of 30000 needs no recursion here. Depth 2 opens two
  // objects inside "roots", then closes them with two "]}" before the scene's own.
  std::string scene = R"({"type":"Scene","roots":[)";
  for (int i = 0; i < depth; ++i) scene += R"({"name":"n","children":[)";
  for (int i = 0; i < depth; ++i) scene += "]}";
  return scene + "]}";
}

class ClientTest : public ::testing::Test {
 protected:
  // A package with the given manifest text (none when null) and a first scene.
  std::string Package(const char* manifest, bool with_scene = true) {
    // Literals and null take this form; a std::string takes the other, which keeps a zero byte
    // inside the manifest instead of ending the text there.
    return Package(manifest ? std::optional<std::string>(manifest) : std::nullopt,
                   with_scene ? std::optional<std::string>(R"({"type":"Scene","roots":[]})") : std::nullopt);
  }
  std::string Package(const std::optional<std::string>& manifest, const std::optional<std::string>& scene) {
    // The counter gives app1, app2 and so on, so a table can build all its packages before the
    // first one is run.
    const fs::path app = dir_ / ("app" + std::to_string(++count_));
    fs::create_directories(app / "builtin/InternalRes");
    if (manifest) std::ofstream(app / "app.json", std::ios::binary) << *manifest;
    if (scene) std::ofstream(app / "builtin/InternalRes/Launcher.scene", std::ios::binary) << *scene;
    return app.string();
  }
  std::string Data() const { return (dir_ / "data").string(); }

  testing_support::TempDir dir_;
  int count_ = 0;
};

TEST_F(ClientTest, TheEmptyAppPackageBootsAndExitsCleanly) {
  const ClientRun run = Client("--app " + std::string(NOX_SOURCE_DIR) + "/tests/fixtures/empty-app --data " + Data() +
                         " --frames 5 --fps 500 AppConfig:e30=");
  EXPECT_EQ(run.status, 0) << run.output;
  // The test makes neither folder itself, so finding them shows that the client did.
  EXPECT_TRUE(fs::is_directory(dir_ / "data/persistent"));
  EXPECT_TRUE(fs::is_directory(dir_ / "data/cache"));
}

TEST_F(ClientTest, UnusablePackagesAndFoldersExitWithAMessage) {
  std::ofstream(dir_ / "file") << "x";
  const std::string good = R"({"firstScene":"InternalRes/Launcher"})";
  struct Case {
    std::string app, data;
    const char* message;
  };
  // Each row spoils one thing and keeps the rest usable, so the expected message can only come
  // from that fault. The row with a zero byte has valid JSON before it, and passes only if the
  // bytes after it are read too.
  const Case cases[] = {
      {(dir_ / "missing").string(), Data(), "is not a folder"},
      {Package(good.c_str()), (dir_ / "file").string(), "cannot make data folder"},
      {Package(nullptr), Data(), "app.json' cannot be read"},
      {Package("{\"firstScene\":"), Data(), "is not valid JSON"},
      {Package("[1]"), Data(), "is not a JSON object"},
      {Package(good + std::string(1, '\0') + "garbage", R"({"type":"Scene","roots":[]})"), Data(),
       "is not valid JSON"},
      {Package(good, DeepScene(30000)), Data(), "nested deeper than"},
      {Package("{\"firstScene\":\"\"}"), Data(), "has no \"firstScene\" text"},
      {Package("{\"firstScene\":\"../../etc/x\"}"), Data(), "outside the package"},
      {Package(good.c_str(), false), Data(), "first scene 'InternalRes/Launcher' cannot be loaded"},
  };
  for (const Case& c : cases) {
    const ClientRun run = Client("--app " + c.app + " --data " + c.data + " --frames 1");
    EXPECT_EQ(run.status, 1) << c.message << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST_F(ClientTest, BadCommandLinesPrintTheUsage) {
  const std::string app = Package(R"({"firstScene":"InternalRes/Launcher"})");
  // The package is a good one, so status 2 comes from the options: none at all, no data folder, a
  // missing frame count, a count that is not a number, and a zero rate.
  for (const std::string& args : {std::string(""), "--app " + app, "--app " + app + " --data " + Data() + " --frames",
                                 "--app " + app + " --data " + Data() + " --frames ten",
                                 "--app " + app + " --data " + Data() + " --fps 0"}) {
    const ClientRun run = Client(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.output.find("usage: nox-client"), std::string::npos) << args;
  }
}

}  // namespace
