// The script surface as docs/script-surface.md writes it down, checked in the
// shipped client: a game script run by nox-client on a packed app looks up
// every name of the inventory and reports each one missing or of another kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/game_script_app.h"
#include "e2e/script_inventory.h"

namespace e2e {
namespace {

// The path is under NOX_SOURCE_DIR, so the test reads the document of the source tree whatever the
// working directory. A file that can't be opened gives an empty string, which then fails the check
// that the inventory has rows. Inside this namespace the function's name hides the struct
// Inventory, so parsed results are held with auto.
std::string Inventory() {
  std::ifstream in(std::filesystem::path(NOX_SOURCE_DIR) / "docs/script-surface.md", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Empty input gives "", so comparing the result with "" checks that there are no lines and prints
// all of them when there are some.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

TEST(ScriptInventory, ReadsClassesKindsAndWhatIsNotBound) {
  const auto inv = ParseInventory(R"(# Surface
## Engine
### Nox.LogManager
| member | kind | note |
| --- | --- | --- |
| `Nox.LogManager` | class | |
| `Nox.LogManager.Info` | static | one `x` |
| `Nox.LogManager.Level` | property | |
### _G
| member | kind | note |
| --- | --- | --- |
| `LogInfo` | class | |
## Not bound
| name | reason |
| --- | --- |
| `Nox.LogManager.Native` | native only |
)");
  EXPECT_EQ(Joined(inv.errors), "");
  ASSERT_EQ(inv.rows.size(), 4u);
  EXPECT_EQ(inv.rows[0].member, "");
  EXPECT_EQ(inv.rows[1].member, "Info");
  EXPECT_EQ(inv.rows[1].kind, "static");
  // Under _G the name carries no heading in front, so the whole of it becomes the member.
  EXPECT_EQ(inv.rows[3].heading, "_G");
  EXPECT_EQ(inv.rows[3].member, "LogInfo");
  ASSERT_EQ(inv.not_bound.size(), 1u);
  EXPECT_EQ(inv.not_bound[0].reason, "native only");
}

TEST(ScriptInventory, ReportsRowsOutOfForm) {
  const auto inv = ParseInventory(R"(### A.B
| member | kind | note |
| --- | --- | --- |
| `A.B.X` | function | |
| A.B.Y | static | |
| `C.D` | static | |
| `A.B.Z` | static | |
| `A.B.Z` | method | |
| name | reason |
### A.C
| a | b |
## Not bound
| name | reason |
| --- | --- |
| `A.B.W` | |
)");
  const std::string errors = Joined(inv.errors);
  EXPECT_NE(errors.find("line 4: unknown kind 'function'"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 5: a member row is"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 6: 'C.D' is not a member of A.B"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 8: 'A.B.Z' is listed twice"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 11: a class's table has the columns"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 15: a not-bound row is"), std::string::npos) << errors;
  EXPECT_EQ(inv.rows.size(), 2u);
}

TEST(ScriptSurface, EveryNameOfTheInventoryIsReachableWithItsKind) {
  const auto inv = ParseInventory(Inventory());
  // Form comes first: rows from a malformed document would make the client's answer meaningless.
  ASSERT_EQ(Joined(inv.errors), "") << "docs/script-surface.md is out of form";
  ASSERT_FALSE(inv.rows.empty());
  // The parsed rows travel as a Lua module beside the main script, so the client checks the same
  // list that is counted below.
  const GameScriptApp app({{"lua/nox/main.lua", FixtureText("script-surface/main.lua")},
                           {"lua/nox/surface_rows.lua", RowsAsLua(inv.rows)}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  std::vector<std::string> missing;
  for (const auto& line : run.lines) {
    if (line.find("surface: missing ") != std::string::npos) missing.push_back(line);
  }
  EXPECT_EQ(Joined(missing), "") << missing.size() << " names of the inventory are missing from nox-client";
  // Without this line a script that stopped early would report nothing missing and seem to pass.
  // Its count must equal the number of rows parsed here.
  EXPECT_NE(run.Find("surface: checked " + std::to_string(inv.rows.size()) + " names"), ClientRun::npos)
      << "status " << run.status << "\n" << run.Text();
  EXPECT_EQ(Joined(run.Errors()), "");
}

}  // namespace
}  // namespace e2e
