/*
 * Runs a whole update from a Lua script against the fixture's loopback server, so the Lua bindings
 * and the driver behind them are tested together. The script chains its steps through callbacks
 * and leaves its results in globals. The test ticks the engine until `state` reads "copied", then
 * checks those globals and a copied file.
 */
#include <gtest/gtest.h>

#include "platform/lua/lua_env.h"
#include "update/driver/update_bindings.h"
#include "update/update_fixture.h"

namespace {

using update_testing::PublishedFile;
using update_testing::ReadFile;

class UpdateLuaTest : public update_testing::UpdateTest {};

// The calls the update scripts make, in the order a complete update needs them.
constexpr const char* kUpdateScript = R"(
local man = BundleResourceDownloadMan.Instance
man:InitWebUrl(BASE, "3.1")
man:InitData(function(ok) inited = ok end, nil)
man:SetMaxDownloadNum(2)
man:SetDownloadModule({1})
progress = {}
state = "checking"
man:CheckVersion(function()
  need = man:GetIsNeedUpdate()
  size = man:GetCurrentUpdateAllSize()
  man:DeleteLocalResInfo(function(swept) end)
  man:InitCache({"nox"})
  man:DownloadFiles(function(done, total, speed) total_seen = total end,
    function()
      man:CheckDownloadFile(function(name, message)
        verified = name == nil and message == nil
        man:CopyToBase(nil, function() state = "copied" end)
      end)
    end,
    function(path, text) state = "error " .. path .. " " .. text end)
end, function(text) state = "failed " .. text end, function(p) progress[#progress + 1] = p end)
)";

TEST_F(UpdateLuaTest, TheScriptsRunACompleteUpdateThroughTheDriver) {
  Publish(3, 1, {{"nox/a.bundle", {"alpha", 1, ""}}, {"nox/sub/b.bundle", {"beta", 1, ""}}});
  BindUpdateClasses();
  engine::lua::LuaEnv env;
  env.SetGlobal("BASE", base_url());
  ASSERT_TRUE(env.DoString(kUpdateScript, "updater"));
  // The error callbacks store "failed ..." or "error ..." in `state`, which never equals "copied",
  // so a failure waits out the time limit and then prints its text.
  ASSERT_TRUE(TickUntil([&] { return env.GetGlobal<std::string>("state") == std::optional<std::string>("copied"); }))
      << env.GetGlobal<std::string>("state").value_or("?");
  EXPECT_EQ(env.GetGlobal<bool>("inited"), true);
  EXPECT_EQ(env.GetGlobal<bool>("need"), true);
  // "alpha" is 5 bytes and "beta" 4.
  EXPECT_EQ(env.GetGlobal<int64_t>("size"), 9);
  EXPECT_EQ(env.GetGlobal<bool>("verified"), true);
  EXPECT_EQ(ReadFile(src() + "/nox/sub/b.bundle"), "beta");
  // Joining the steps checks their order and number too: a repeated or skipped one changes the
  // string.
  auto progress = env.DoString("return table.concat(progress, ',')");
  ASSERT_TRUE(progress);
  EXPECT_EQ((*progress)[0].AsString(), "15,20,30,40,50,60,70,100");
}

}  // namespace
