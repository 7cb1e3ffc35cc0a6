// The shipped client knows every component type, asset type, script class and
// pooled class that the sources register: the registrations are read from the source tree
// and checked against what `nox-client --list-types` prints, so a type that
// registers only where the static-library link can drop it shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Registered {
  std::set<std::string> components, assets, classes, references;
};

// A component's name may be a `kTypeName` constant of its class, declared in
// the header beside the source.
std::string ResolveName(const std::string& literal, const std::string& constant, const fs::path& source) {
  if (!literal.empty()) return literal;
  fs::path header = source;
  header.replace_extension(".h");
  const std::regex definition(constant + R"re(\s*=\s*"([^"]+)")re");
  for (const fs::path& file : {source, header}) {
    std::smatch m;
    const std::string text = fs::exists(file) ? ReadText(file) : std::string();
    if (std::regex_search(text, m, definition)) return m[1];
  }
  return "<unresolved " + constant + " in " + source.string() + ">";
}

Registered ScanSources(const fs::path& src) {
  const std::regex component(R"re(NOX_COMPONENT\(\s*[\w:]+\s*,\s*(?:"([^"]+)"|(\w+)))re");
  const std::regex asset(R"re(NOX_ASSET_TYPE\(\s*[\w:]+\s*,\s*[\w:]+\s*,\s*"([^"]+)")re");
  const std::regex reference(R"re(NOX_REFERENCE\(\s*[\w:]+\s*,\s*"([^"]+)")re");
  const std::regex bound(R"re(\bBind(?:Enum)?<[^;(){}]+>\(\s*"([^"]+)")re");
  Registered out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".cpp" && path.extension() != ".h") continue;
    const std::string text = ReadText(path);
    if (path.filename() == "component_registry.h" || path.filename() == "asset.h" || path.filename() == "lua_bind.h" ||
        path.filename() == "reference_type.h")
      continue;  // the macros' and the binder's own documentation
    for (std::sregex_iterator it(text.begin(), text.end(), component), end; it != end; ++it)
      out.components.insert(ResolveName((*it)[1], (*it)[2], path));
    for (std::sregex_iterator it(text.begin(), text.end(), asset), end; it != end; ++it) out.assets.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), bound), end; it != end; ++it) out.classes.insert((*it)[1]);
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
      out.references.insert((*it)[1]);
  }
  return out;
}

Registered ListClient() {
  const auto result = testing_support::RunCommand(
      testing_support::ShellQuote(std::string(NOX_BINARY_DIR) + "/app/nox-client") + " --list-types");
  EXPECT_EQ(result.status, 0) << result.output;
  Registered out;
  std::istringstream lines(result.output);
  for (std::string kind, name; lines >> kind >> name;) {
    if (kind == "component") out.components.insert(name);
    else if (kind == "asset") out.assets.insert(name);
    else if (kind == "class") out.classes.insert(name);
    else if (kind == "reference") out.references.insert(name);
  }
  return out;
}

std::string Missing(const std::set<std::string>& wanted, const std::set<std::string>& present) {
  std::string out;
  for (const std::string& name : wanted) {
    if (!present.count(name)) out += "\n  " + name;
  }
  return out;
}

TEST(ClientTypes, EveryTypeAndClassTheSourcesRegisterIsInTheShippedClient) {
  const Registered sources = ScanSources(fs::path(NOX_SOURCE_DIR) / "src");
  const Registered client = ListClient();
  // The scan itself must find the registrations, or the test proves nothing.
  ASSERT_GT(sources.components.size(), 80u);
  ASSERT_GT(sources.assets.size(), 8u);
  ASSERT_GT(sources.classes.size(), 100u);
  EXPECT_TRUE(sources.components.count("UI.Text"));
  EXPECT_TRUE(sources.assets.count("Template"));
  EXPECT_TRUE(sources.references.count("GameEngine.DownloadStartEventArgs"));

  EXPECT_EQ(Missing(sources.components, client.components), "") << "component types missing from nox-client";
  EXPECT_EQ(Missing(sources.assets, client.assets), "") << "asset types missing from nox-client";
  EXPECT_EQ(Missing(sources.classes, client.classes), "") << "script classes missing from nox-client";
  EXPECT_EQ(Missing(sources.references, client.references), "") << "pooled classes missing from nox-client";
}

}  // namespace
