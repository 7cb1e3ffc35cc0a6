/*
 * Packs the demo together with its server folder, reads files as raw bytes for exact comparison,
 * and builds the launch argument that starts an update.
 */
#include "e2e/demo_update_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/demo_client.h"

namespace e2e {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool PackDemoServer(const std::filesystem::path& server, const std::filesystem::path& app) {
  if (Pack({"demo", "--server", server.string(), app.string()}) == 0) return true;
  ADD_FAILURE() << "nox-pack demo --server failed";
  return false;
}

// Both values go into the JSON text unescaped, so neither may contain a quote or a backslash.
std::string UpdateLaunchArg(const std::string& url, const std::string& version) {
  return AppConfigArg(R"({"GameID":46,"GameName":"fishing","UpdateUrl":")" + url + R"(","UpdateVersion":")" +
                      version + R"(","Demo":{"quitAfterFrames":5}})");
}

}  // namespace e2e
