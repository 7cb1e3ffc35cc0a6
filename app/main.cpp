// nox-client: the headless game client.
//   nox-client --app DIR --data DIR [--frames N] [--fps F] [ARGS...]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: nox-client --app DIR --data DIR [--frames N] [--fps F] [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path app, data;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if ((a == "--app" || a == "--data" || a == "--frames" || a == "--fps") && i + 1 >= argc) return Usage();
    if (a == "--app") app = argv[++i];
    else if (a == "--data") data = argv[++i];
    else if (a == "--frames" || a == "--fps") ++i;
    else if (a == "--help" || a == "-h") return Usage();
    else args.emplace_back(a);
  }
  if (app.empty() || data.empty()) return Usage();
  if (!std::filesystem::is_directory(app)) {
    std::fprintf(stderr, "nox-client: app package '%s' is not a folder\n", app.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    std::fprintf(stderr, "nox-client: cannot create data folder '%s': %s\n", data.c_str(), ec.message().c_str());
    return 1;
  }
  engine::Console::Log("nox-client: empty app, nothing to run");
  return 0;
}
