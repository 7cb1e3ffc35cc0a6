// What game scripts do with the core's classes, run by nox-client on a packed
// app: a log file written through a sink the script registers, events fired
// from the script with pooled arguments acquired by name, a web request the
// script starts on the main behaviour against a loopback server, the
// engine members of components handed to the scripts, physics queries,
// particle lists, a timer's events, a script's own reference collection and
// the lifecycle hub's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_script_app.h"
#include "support/static_file_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::StaticFileServer;

// The game's main module: `body` runs in main(), `say(...)` writes a line
// "check: ..." and `finish()` quits the app.
std::string Game(const std::string& body) {
  // The body lands inside main() below the two local helpers, so it can call say() and finish()
  // directly. say() counts its arguments with select("#", ...), so a nil in the middle or at the
  // end is printed as "nil" instead of cutting the line short; several expectations below rely on
  // that. Reaching the end of main() does not quit the app: finish() has to run, either last in
  // the body or later from a callback.
  return R"(
local function say(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring(select(i, ...)) end
  engine.Console.Log("check: " .. table.concat(parts, " "))
end
local function finish() ApplicationHelper.Quit() end
function main()
)" + body + "\nend\n";
}

// Keeps the order of the output, so an index into the result follows the order in which the
// scripts wrote their checks. Lines without the marker are dropped.
std::vector<std::string> Checks(const ClientRun& run) {
  std::vector<std::string> checks;
  for (const auto& line : run.lines) {
    const auto at = line.find("check: ");
    // The marker may stand anywhere in the line, so text in front of the message does no harm. 7
    // is the length of "check: ": a line ending in "check: level 7 6" yields "level 7 6".
    if (at != std::string::npos) checks.push_back(line.substr(at + 7));
  }
  return checks;
}

// A file that cannot be opened yields an empty list, so a log that was not written shows up as a
// wrong line count in the caller.
std::vector<std::string> FileLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The script's messages are chosen so that each rule drops or keeps one of them. Info lies below
// the sink's MSG_WARNING and MSG_HACK above the fatal level, so neither reaches the file, while "3
// fish" and "bad x" do. sink:Write(record) hands "direct 7" straight to the sink.
// SetLogLevel("error") then raises the level of the registered sink too, which drops the next
// warning and keeps the next error, and nothing arrives after RemoveAppender. That leaves four
// lines.
TEST(ScriptBehaviour, ALogFileIsWrittenThroughTheSinkTheScriptRegistersAtItsLevel) {
  testing_support::TempDir logs;
  // The test does not create the "game" folder, so the log can only appear if registering or
  // writing the sink makes the missing parent folder.
  const fs::path file = logs / "game" / "script.log";
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local sink = FileAppender.GetAppender(")" + file.string() + R"(")
  sink.Level = LogMessageType.MSG_WARNING
  Log.AddAppender(sink)
  Log.AddAppender(FileAppender.GetAppender(")" + (logs / "second.log").string() + R"("))
  Log.Info("below the sink's level")
  Log.Warn("{0} fish", {3})
  Log.Error("bad {0}", "x")
  Log.WriteLine(LogMessageType.MSG_HACK, "above the fatal level", {})
  local record = LogInfo.New(LogMessageType.MSG_ERROR, "direct {0}", {7})
  say("record", record.MessageFlag, record.Format, record:IsHaveParam(), LogInfo.New(1, "x"):IsHaveParam())
  sink:Write(record)
  Log.SetLogLevel("error")
  say("level", sink.Level, Log.ParseLogMessageType("warn"))
  Log.Warn("a warning once the level is raised")
  Log.Error("an error once the level is raised")
  Log.RemoveAppender(sink)
  Log.Error("after the sink is removed")
  say("null sink", pcall(Log.AddAppender, nil))

  local heard = {}
  local function listen(condition, stack, level)
    heard[#heard + 1] = condition .. "/" .. level
    engine.Console.Log("heard " .. condition)
  end
  Nox.LogManager.AddLogCallback(listen)
  engine.Console.Warning("ping")
  Nox.LogManager.RemoveLogCallback(listen)
  engine.Console.Warning("after removal")
  say("heard", #heard, heard[1])
  finish()
)")}});
  // ASSERT leaves the test here, so the client is not started on an app that failed to pack.
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  // The count must be an ASSERT because the checks are indexed below; a script that stopped early
  // would otherwise lead to reads past the end.
  ASSERT_EQ(checks.size(), 4u) << run.Text();
  // Format keeps its placeholder, as the arguments are not merged into it. IsHaveParam() gives
  // false for the record built with {7} and true for the one built without arguments, and this
  // line pins that polarity.
  EXPECT_EQ(checks[0], "record 7 direct {0} false true");
  // 7 is the number MSG_ERROR showed in the record above, so the sink's own level has moved from
  // MSG_WARNING to error; 6 is what "warn" parses to.
  EXPECT_EQ(checks[1], "level 7 6");
  // rfind(prefix, 0) == 0 is a "starts with" test. pcall returns false followed by the error text,
  // of which only the word "appender" is pinned, so the rest of the wording may change.
  EXPECT_EQ(checks[2].rfind("null sink false ", 0), 0u) << checks[2];
  EXPECT_NE(checks[2].find("appender"), std::string::npos) << checks[2];
  // The listener hears the warning once: its own line is not handed back to it.
  EXPECT_EQ(checks[3], "heard 1 ping/3");

  const auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 4u) << run.Text();
  const std::vector<std::string> messages{"3 fish", "bad x", "direct 7", "an error once the level is raised"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the start and the tail of a line are compared, since the part between them may differ
    // from run to run.
    EXPECT_EQ(lines[i].substr(0, 3), "[20") << lines[i];
    EXPECT_EQ(lines[i].substr(lines[i].size() - messages[i].size()), messages[i]) << lines[i];
  }
  // One sink of a class at a time: the second file sink was refused.
  EXPECT_FALSE(fs::exists(logs / "second.log"));
}

// Fire() only queues: the handler has seen nothing and EventCount is 1 until Update() delivers the
// event. FireNow() calls the handler before it returns, here with no sender. The pool bookkeeping
// is checked on DownloadStartEventArgs, a class the events in this script do not use, so its
// counters reflect just the one Acquire and Release made here.
TEST(ScriptBehaviour, ScriptsFireEventsWithArgumentsTheyAcquireByNameAndTheirHandlersGetThem) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local RP = GameEngine.ReferencePool
  local Success = GameEngine.DownloadSuccessEventArgs
  local manager = GameEngine.EventManager.New()
  local seen = {}
  manager:Subscribe(Success.EventId, function(sender, e) seen[#seen + 1] = {sender = sender, e = e, id = e.Id} end)
  local sender = engine.SceneObject.Create("Sender")
  local e = RP.Acquire("GameEngine.DownloadSuccessEventArgs")
  manager:Fire(sender, e)
  say("queued", #seen, manager.EventCount)
  manager:Update(0.02, 0.02)
  say("handled", #seen, rawequal(seen[1].sender, sender), rawequal(seen[1].e, e), seen[1].id == Success.EventId)
  manager:FireNow(nil, RP.Acquire("GameEngine.DownloadSuccessEventArgs"))
  say("immediate", #seen, seen[2].sender == nil)

  local a = RP.Acquire("GameEngine.DownloadStartEventArgs")
  say("acquired", a.Id == GameEngine.DownloadStartEventArgs.EventId, a.CurrentLength)
  RP.Release(a)
  say("released twice", pcall(RP.Release, a))
  local info
  for _, i in ipairs(RP.GetAllReferencePoolInfos()) do
    if i.type == "GameEngine.DownloadStartEventArgs" then info = i end
  end
  say("pool", info.UnusedReferenceCount, info.UsingReferenceCount, info.AcquireReferenceCount,
      info.ReleaseReferenceCount)
  say("unknown", pcall(RP.Acquire, "GameEngine.NoSuchArgs"))
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 7u) << run.Text();
  EXPECT_EQ(checks[0], "queued 0 1");
  // rawequal shows that the handler gets the very sender and argument objects the script passed
  // in, not wrappers made for the call.
  EXPECT_EQ(checks[1], "handled 1 true true true");
  EXPECT_EQ(checks[2], "immediate 2 true");
  EXPECT_EQ(checks[3], "acquired true 0");
  EXPECT_EQ(checks[4].rfind("released twice false ", 0), 0u) << checks[4];
  EXPECT_NE(checks[4].find("Reference is invalid."), std::string::npos) << checks[4];
  // In the order unused, using, acquired, released: the one object is back in the pool. The
  // refused second Release changed nothing, or the release count would be 2 and the using count
  // would be off.
  EXPECT_EQ(checks[5], "pool 1 0 1 1");
  EXPECT_NE(checks[6].find("Reference type is invalid."), std::string::npos) << checks[6];
  // The two failures above were caught by pcall in the script, so they must not turn up as errors
  // of the run.
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
}

// The body has no finish() at its end. done() counts down from 2 and quits after the second
// callback, so both asynchronous requests must call back, the failed one included, or the app is
// not quit by the script.
TEST(ScriptBehaviour, AWebRequestStartedByAScriptRunsOnTheMainBehaviour) {
  ASSERT_TRUE(StaticFileServer::Shared().ok());
  // Only hello.txt is registered with the server; missing.txt is asked for without being added,
  // which gives the script its failing request.
  StaticFileServer::Shared().AddFile("script-web/hello.txt", "hello from the server");
  const std::string url = StaticFileServer::Shared().url("script-web/hello.txt");
  const std::string missing = StaticFileServer::Shared().url("script-web/missing.txt");
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  say("main behaviour", EnvHelper.MainBehaviour ~= nil)
  local pending = 2
  local function done() pending = pending - 1; if pending == 0 then finish() end end
  WebRequestUtility.Get(")" + url + R"(", function(err, text)
    say("get", tostring(err), text, engine.Time.frameCount > 0)
    done()
  end)
  WebRequestUtility.GetBytesAsync(")" + missing + R"(", function(err, body)
    say("missing", err ~= nil and err ~= "", body == nil)
    done()
  end)
  local err, text = WebRequestUtility.GetSync(")" + url + R"(")
  say("sync", tostring(err), text)
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 4u) << run.Text();
  EXPECT_EQ(checks[0], "main behaviour true");
  // GetSync returns its result inside main(), so its line comes before those of the two callbacks
  // although it was called last.
  EXPECT_EQ(checks[1], "sync nil hello from the server");
  // The two started requests end in either order.
  const bool get_first = checks[2].rfind("get", 0) == 0;
  // If the "get" line is at index 2, "missing" is at 3, and the other way round. The success
  // callback gets a nil error and sees a frame count above 0, so it ran once frames had begun; the
  // failing one gets a non-empty error and a nil body.
  EXPECT_EQ(checks[get_first ? 2 : 3], "get nil hello from the server true");
  EXPECT_EQ(checks[get_first ? 3 : 2], "missing true true");
  // This message in the log would mean that a request found no behaviour to run on, so its absence
  // is checked apart from the results.
  EXPECT_EQ(run.Count("no main behaviour"), 0u) << run.Text();
}

// The timer's name is read from the component after its scene object was renamed, so it must
// follow the object. For the copy, the behaviour is named before cloning and then looked up by
// that name in the clone. The script also checks that the behaviour found belongs to another
// object than the original hero, since finding the hero's own behaviour would prove nothing about
// copying.
TEST(ScriptBehaviour, ComponentsHandedToScriptsShowTheEngineMembersAndBehaviourNamesAreCopied) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local events = GameEngine.Helper.CreateHelper("GameEngine.EventComponent", nil, 0)
  say("events", events.sceneObject ~= nil, events.enabled, events.transform ~= nil, type(events.name))
  local timer = GameEngine.Helper.CreateHelper("Timer", nil, 0)
  timer.sceneObject.name = "Clock"
  say("timer", timer.name, timer.enabled)
  timer.enabled = false
  say("timer off", timer.enabled)

  local hero = engine.SceneObject.Create("Hero")
  hero:AddComponent("LuaBehaviour").Name = "hero-view"
  local copy = LuaUtil.CloneObj(LuaUtil.AddObjToList(hero))
  local found = LuaUtil.GetLuaBehaviourByName(copy, "hero-view")
  say("copied name", found ~= nil and not rawequal(found.sceneObject, hero), found and found.Name)
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 4u) << run.Text();
  // Only the type of the name is checked, so the helper's default name can change without breaking
  // this test.
  EXPECT_EQ(checks[0], "events true true true string");
  EXPECT_EQ(checks[1], "timer Clock true");
  EXPECT_EQ(checks[2], "timer off false");
  EXPECT_EQ(checks[3], "copied name true hero-view");
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
}

// Two assets of the same type differ in their "pipeline" value: "Recording" is accepted and
// "Other" is refused. The render scale is set both before and after the switch to show that the
// call works with either asset in place; the scale itself is not read back.
TEST(ScriptBehaviour, ScriptsSwitchThePipelineAssetAndMakeAnalyticsTables) {
  const GameScriptApp app({{"bundles/common/palette/demo/shared/night.asset",
                            R"({"type": "RenderPipelineAsset", "pipeline": "Recording"})"},
                           {"bundles/common/palette/demo/shared/other.asset",
                            R"({"type": "RenderPipelineAsset", "pipeline": "Other"})"},
                           {"lua/nox/main.lua", Game(R"(
  Util.UpdatePipelineAsset("demo/shared/missing.asset")
  say("missing", "nothing")
  say("other pipeline", pcall(Util.UpdatePipelineAsset, "demo/shared/other.asset"))
  say("not a pipeline", pcall(Util.UpdatePipelineAsset, "demo/items/treasure.json"))
  Util.SetRenderScale(0.5)
  Util.UpdatePipelineAsset("demo/shared/night.asset")
  Util.SetRenderScale(0.75)
  say("switched", ResourceLoader.LoadObj("demo/shared/night.asset") ~= nil)

  local dict = Util.CreateStringObjDict()
  dict.level = 3
  local provider = Util.CustomDynamicSuperProperties.New(dict)
  dict.vip = true
  local live = provider:GetDynamicSuperProperties()
  say("properties", rawequal(live, dict), live.level, live.vip, next(Util.CreateStringObjDict()) == nil)
  local tokens = Util.MakeAnalyticsTokens("app-7", "https://collect.example.test", 1, 100)
  local t = tokens[1]
  say("tokens", #tokens, t.appId, t.serverUrl, t.mode, t.timeZone)
  say("keyboard", math.type(Util.GetKeyboardHeight()), Util.GetKeyboardHeight())
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 7u) << run.Text();
  // Reaching this line is the check: a path with no asset behind it raises no error, and the
  // script simply carries on.
  EXPECT_EQ(checks[0], "missing nothing");
  EXPECT_EQ(checks[1].rfind("other pipeline false ", 0), 0u) << checks[1];
  EXPECT_NE(checks[1].find("not a render-pipeline asset"), std::string::npos) << checks[1];
  // A missing path passes without an error, as the first check shows, so a failure here comes from
  // a file that exists but holds something else.
  EXPECT_EQ(checks[2].rfind("not a pipeline false ", 0), 0u) << checks[2];
  EXPECT_EQ(checks[3], "switched true");
  // The provider keeps the table itself rather than a snapshot: "vip" was set after New() and is
  // still visible through it. The last value shows that a further CreateStringObjDict() starts
  // empty and shares nothing with the first.
  EXPECT_EQ(checks[4], "properties true 3 true true");
  EXPECT_EQ(checks[5], "tokens 1 app-7 https://collect.example.test 1 100");
  // math.type tells the integer 0 from the float 0.0, which Lua would print as "0.0".
  EXPECT_EQ(checks[6], "keyboard integer 0");  // headless: no keyboard is ever shown
}

// The view script writes its own "check: " line from Awake, so the order of the checks also shows
// when Awake runs: inside Instantiate, before the script's next say(). By then the named parts
// must already be fields of the view. "title" and "badge" give an object and are read as
// self.title.name, while "icon" also names a component, so self.icon is the UI.Image and its
// object is one step further.
TEST(ScriptBehaviour, AViewFromATemplateGetsItsNamedPartsAndCopiesKeepThem) {
  const GameScriptApp app({{"bundles/common/palette/demo/shared/panel.prefab", R"({
  "type": "Template",
  "root": {
    "name": "Panel",
    "components": [{"type": "ViewBehaviour", "fields": {
      "FilePath": "nox/panel.lua",
      "Nodes": [{"NodeName": "title", "Node": {"object": "Title"}},
                {"NodeName": "icon", "Node": {"object": "Icon", "component": "UI.Image"}}],
      "AutoNodes": [{"NodeName": "badge", "Node": {"object": "Badge"}}]}}],
    "children": [
      {"name": "Title"},
      {"name": "Icon", "components": [{"type": "UI.Image"}]},
      {"name": "Badge"}
    ]
  }
})"},
                           {"lua/nox/panel.lua", R"(
local Panel = {}
Panel.__index = Panel
function Panel.new() return setmetatable({}, Panel) end
function Panel:Awake()
  engine.Console.Log("check: view " .. self.sceneObject.name .. " " .. self.title.name .. " " ..
                     self.icon.sceneObject.name .. " " .. self.badge.name)
end
return Panel
)"},
                           {"lua/nox/main.lua", Game(R"(
  local template = ResourceLoader.LoadObj("demo/shared/panel.prefab")
  local panel = engine.Object.Instantiate(template)
  local view = panel:GetComponent("ViewBehaviour")
  local nodes = view.Nodes
  say("nodes", #nodes, nodes[1].NodeName, nodes[2].NodeName, #view.AutoNodes, view.FilePath)
  local copy = engine.Object.Instantiate(panel)
  say("copy", rawequal(copy:GetComponent("ViewBehaviour").Nodes[1].Node, copy:GetChildByName("Title")))
  say("not a template", pcall(engine.Object.Instantiate, ResourceLoader.LoadObj("demo/items/treasure.json")))
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 5u) << run.Text();
  EXPECT_EQ(checks[0], "view Panel(Clone) Title Icon Badge");
  EXPECT_EQ(checks[1], "nodes 2 title icon 1 nox/panel.lua");
  // Each Instantiate appends "(Clone)" to the name of its source, so the copy of a copy carries it
  // twice.
  EXPECT_EQ(checks[2], "view Panel(Clone)(Clone) Title Icon Badge");
  // The copied Nodes entry must point at the copy's own Title child. Had the reference been copied
  // as it stood, it would still name the child of the first panel and rawequal would give false.
  EXPECT_EQ(checks[3], "copy true");
  // A loaded object that is not a template makes Instantiate raise an error instead of returning
  // nil.
  EXPECT_EQ(checks[4].rfind("not a template false ", 0), 0u) << checks[4];
}

// One tween is left playing and one is paused, so the two kinds are told apart: the playing one is
// listed with the name of its object, Fish, and the paused one only adds to the count in the last
// line.
TEST(ScriptBehaviour, TheTweenReportNamesPlayingTweensAndCountsPausedOnes) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  say("before")
  LuaUtil.GetRunningTweenInfo()
  say("quiet")
  local root = engine.SceneObject.Create("Root")
  local fish = engine.SceneObject.Create("Fish")
  local shell = engine.SceneObject.Create("Shell")
  LuaUtil.SetParentObj(LuaUtil.AddObjToList(fish), LuaUtil.AddObjToList(root), false)
  Orrin.UI.TweenHelper.DOMove(fish, 1, 2, 3, 10)
  Orrin.UI.TweenHelper.DOMove(shell, 1, 2, 3, 10):Pause()
  LuaUtil.GetRunningTweenInfo()
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  // The report is written without the "check: " marker, so this test searches the whole output and
  // compares positions instead of using Checks().
  const std::size_t before = run.Find("check: before");
  const std::size_t quiet = run.Find("check: quiet");
  ASSERT_NE(quiet, ClientRun::npos) << run.Text();
  EXPECT_EQ(quiet, before + 1) << "nothing is reported while no tween is active";
  const std::vector<std::string> report{"Start Calculate Running Tween: 1", "Running Sequence name= Fish",
                                        "End Calculate Running Tween, sequence Num: 1", "Paused Tween: 1"};
  // The four lines must follow "quiet" directly and in this order, for instance the Fish line at
  // quiet + 2. at() throws if the output ends too soon, where operator[] would read past the end.
  for (std::size_t i = 0; i < report.size(); ++i)
    EXPECT_NE(run.lines.at(quiet + 1 + i).find(report[i]), std::string::npos) << run.Text();
}

TEST(ScriptBehaviour, PhysicsQueriesFindTheNearestColliderOnTheMaskWithTriggersAsAsked) {
  const GameScriptApp app({{"bundles/common/palette/demo/shared/field.prefab", R"({
  "type": "Template",
  "root": {
    "name": "Field",
    "children": [
      {"name": "Glass", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
      {"name": "Wall", "components": [{"type": "BoxCollider"}]},
      {"name": "Ghost", "layer": 5, "components": [{"type": "SphereCollider"}]}
    ]
  }
})"},
                           {"lua/nox/main.lua", Game(R"(
  local field = engine.Object.Instantiate(ResourceLoader.LoadObj("demo/shared/field.prefab"))
  field:GetChildByName("Glass"):SetPosition(0, 0, 4)
  field:GetChildByName("Wall"):SetPosition(0, 0, 8)
  field:GetChildByName("Ghost"):SetPosition(0, 0, 2)
  local T = engine.QueryTriggerInteraction
  local function show(what, hit, info)
    if info then
      say(what, hit, info.collider.sceneObject.name, string.format("%.2f %.2f", info.distance, info.point.z))
    else
      say(what, hit, info)
    end
  end
  show("ray", PhysicUtil.Raycast(0, 0, 0, 0, 0, 1, 100, 1, T.Collide))
  show("ray no triggers", PhysicUtil.Raycast(0, 0, 0, 0, 0, 1, 100, 1, T.Ignore))
  show("ray layer 5", PhysicUtil.Raycast(0, 0, 0, 0, 0, 2, 100, 1 << 5, T.UseGlobal))
  show("ray defaults", PhysicUtil.Raycast(0, 0, 0, 0, 0, 1))
  show("ray short", PhysicUtil.Raycast(0, 0, 0, 0, 0, 1, 3, 1, T.Collide))
  show("ray zero direction", PhysicUtil.Raycast(0, 0, 0, 0, 0, 0, 100, -1, T.Collide))
  show("line short", PhysicUtil.Linecast(0, 0, 0, 0, 0, 6, 0, 1, T.Ignore))
  show("line", PhysicUtil.Linecast(0, 0, 0, 0, 0, 9, 0, 1, T.Ignore))
  show("box", PhysicUtil.Boxcast(0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 1, 0, 0, 0, 1, 100, 1, T.Ignore))
  show("box aside", PhysicUtil.Boxcast(5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 1, 0, 0, 0, 1, 100, -1, T.Collide))
  local record = {}
  local _, filled = PhysicUtil.Raycast(0, 0, 0, 0, 0, 1, 100, 1, T.Ignore, record)
  local point = record.point
  local _, again = PhysicUtil.Boxcast(0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 1, 0, 0, 0, 1, 100, 1, T.Collide, record)
  say("record reused", rawequal(filled, record), rawequal(again, record), rawequal(record.point, point),
      record.collider.sceneObject.name, string.format("%.2f", record.distance))
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // The layer 5 ray has direction (0, 0, 2) and still reports 1.50, so the direction is
  // normalised. A ray of length 3 stops before 3.5, and the line to z = 6 before 7.5. The box has
  // a half size of 0.5, so it touches Wall after travelling 7.00 while the contact point lies at
  // 7.50; started at x = 5 it passes everything. The record passed in is refilled together with
  // its point table, going from Wall to Glass at 3.5 - 0.5 = 3.00.
  const std::vector<std::string> expected = {
      "ray true Glass 3.50 3.50",   "ray no triggers true Wall 7.50 7.50", "ray layer 5 true Ghost 1.50 1.50",
      "ray defaults true Ghost 1.50 1.50", "ray short false nil",      "ray zero direction false nil",
      "line short false nil",       "line true Wall 7.50 7.50",           "box true Wall 7.00 7.50",
      "box aside false nil",        "record reused true true true Glass 3.00",
  };
  EXPECT_EQ(Checks(run), expected) << run.Text();
}

// SetParticles replaces the live particles with the list it is given, but an empty list, a nil
// list or a nil system changes nothing. GetParticles returns nil, not an empty table, when there
// are no particles, so scripts must test for that before taking the length. Everything happens
// within main(), so no time passes between a write and the read that checks it.
TEST(ScriptBehaviour, ScriptsReadAndWriteTheLiveParticlesOfAParticleSystem) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local ps = engine.SceneObject.Create("Sparks"):AddComponent("ParticleSystem")
  say("none yet", Utility.GetParticles(ps), Utility.GetParticles(nil))
  Utility.SetParticles(ps, {{position = {x = 1, y = 2, z = 3}, velocity = {x = 0, y = 4, z = 0}, remainingLifetime = 2,
                             startLifetime = 3, startSize = 0.5, rotation = 90},
                            {position = {x = 9, y = 9, z = 9}, remainingLifetime = 0}})
  local live = Utility.GetParticles(ps)
  local p = live[1]
  say("live", #live, p.position.x, p.position.y, p.position.z, p.velocity.y, p.remainingLifetime, p.startLifetime,
      p.startSize, p.rotation)
  Utility.SetParticles(ps, {})
  Utility.SetParticles(ps, nil)
  Utility.SetParticles(nil, {{remainingLifetime = 1}})
  say("kept", #Utility.GetParticles(ps))
  p.position.x = 7
  Utility.SetParticles(ps, {p, p})
  live = Utility.GetParticles(ps)
  say("replaced", #live, live[2].position.x)
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // Two entries were given but one had remainingLifetime 0 and is not live, hence "live 1". Whole
  // numbers come back as floats, so 1 prints as 1.0. Passing the same table twice makes two
  // particles, both at x = 7.
  const std::vector<std::string> expected = {"none yet nil nil", "live 1 1.0 2.0 3.0 4.0 2.0 3.0 0.5 90.0",
                                             "kept 1", "replaced 2 7.0"};
  EXPECT_EQ(Checks(run), expected) << run.Text();
}

// Writing ExecuteTime = 0 makes an event due at the next update in spite of its delay of 100. The
// held event is due as well but paused, so it must not run. The counted one starts as an endless
// repeat (-1) and is cut to two runs through Times. The last event is made due in the same way to
// look at the others from inside the timer, and its nested delay of 0.5 leaves time for the second
// repeat before the final look.
TEST(ScriptBehaviour, ScriptsReadAndChangeTheTimersEventsAndTheTimerRunsThemAsChanged) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local h = Timer.DelayDoWithArg(5, "a", function() say("never") end)
  local ev = h.timerEvent
  say("event", ev.Id == h.Id, h.id == h.Id, ev.Times, ev.Interval, ev.Argument, ev.Paused, ev.PausedTime,
      rawequal(ev.Timer, h.timer), h.timer.newEvent.Id == h.Id, h.timer.eventList[#h.timer.eventList].Id == h.Id,
      ev.Function)
  ev.Argument = "b"
  ev.Function = function(x) say("ran", x) end
  ev:Execute()
  say("used up", ev.Id, ev.Times, h.Alive, h.timerEvent ~= nil)
  local heldRan = false
  local held = Timer.DelayDo(100, function() heldRan = true end).timerEvent
  held.Paused = true
  held.ExecuteTime = 0
  local repeats = 0
  local counted = Timer.RepeatDo(100, 0, -1, function()
    repeats = repeats + 1
  end).timerEvent
  counted.Times = 2
  counted.ExecuteTime = 0
  Timer.DelayDo(100, function()
    say("due now", heldRan, repeats, counted.Id ~= 0)
    Timer.DelayDo(0.5, function()
      say("later", heldRan, repeats, counted.Id)
      finish()
    end)
  end).timerEvent.ExecuteTime = 0
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // Execute() runs the replaced function with the replaced argument at once, so "ran b" appears
  // and "never" does not. It also uses up the single run: Id and Times drop to 0 and the handle is
  // no longer alive, yet timerEvent can still be read. With an interval of 0 the repeat has run
  // once by "due now" and twice by "later", when its Id has become 0 too.
  const std::vector<std::string> expected = {"event true true 1 0.0 a false 0.0 true true true nil", "ran b",
                                             "used up 0 0 false true", "due now false 1 true",
                                             "later false 2 0"};
  EXPECT_EQ(Checks(run), expected) << run.Text();
}

// The counters can be followed by hand. Two Acquire calls on an empty collection create two
// objects, so the add count is 2. Released as a, b they come back as a, b and nothing new is made.
// Add(3) brings the add count to 5, and Remove(5) finds just the 3 unused ones. Add(2) with
// RemoveAll() then takes the remove count to 5. Objects in use are untouched, which is why a can
// still be released afterwards.
TEST(ScriptBehaviour, AScriptsOwnReferenceCollectionRecyclesObjectsOfItsClassOldestFirst) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local Collection = GameEngine.ReferencePool.ReferenceCollection
  local c = Collection.New("GameEngine.DownloadStartEventArgs")
  local a, b = c:Acquire(), c:Acquire()
  say("made", c.ReferenceType, c.UsingReferenceCount, c.AcquireReferenceCount, c.AddReferenceCount,
      c.UnusedReferenceCount)
  c:Release(a)
  c:Release(b)
  say("oldest first", rawequal(c:Acquire(), a), rawequal(c:Acquire(), b), c.ReleaseReferenceCount, c.AddReferenceCount)
  c:Add(3)
  c:Remove(5)
  say("removed", c.UnusedReferenceCount, c.RemoveReferenceCount, c.AddReferenceCount)
  c:Add(2)
  c:RemoveAll()
  say("all removed", c.UnusedReferenceCount, c.RemoveReferenceCount)
  local other = GameEngine.ReferencePool.Acquire("GameEngine.DownloadSuccessEventArgs")
  say("other class", pcall(c.Release, c, other))
  c:Release(a)
  say("released twice", pcall(c.Release, c, a))
  say("unknown class", pcall(Collection.New, "GameEngine.NoSuchArgs"))
  local pooled = 0
  for _, i in ipairs(GameEngine.ReferencePool.GetAllReferencePoolInfos()) do
    if i.type == "GameEngine.DownloadStartEventArgs" then pooled = pooled + 1 end
  end
  say("apart from the pool", pooled)
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 8u) << run.Text();
  EXPECT_EQ(checks[0], "made GameEngine.DownloadStartEventArgs 2 2 2 0");
  EXPECT_EQ(checks[1], "oldest first true true 2 2");
  EXPECT_EQ(checks[2], "removed 0 3 5");
  EXPECT_EQ(checks[3], "all removed 0 5");
  EXPECT_EQ(checks[4].rfind("other class false ", 0), 0u) << checks[4];
  EXPECT_NE(checks[4].find("Reference is invalid."), std::string::npos) << checks[4];
  // The first Release(a) returned the object, so the second finds it no longer in use and raises
  // an error instead of storing it twice; a double entry could hand one object to two users.
  EXPECT_EQ(checks[5].rfind("released twice false ", 0), 0u) << checks[5];
  EXPECT_EQ(checks[6].rfind("unknown class false ", 0), 0u) << checks[6];
  EXPECT_NE(checks[6].find("Reference type is invalid."), std::string::npos) << checks[6];
  // The script's collection shares no storage with the global pool: after all this work on
  // DownloadStartEventArgs the pool has no entry for that class.
  EXPECT_EQ(checks[7], "apart from the pool 0");
}

// The ".meta" filter must drop a.txt.meta while a.txt and the nested sub/b.txt are copied with
// their contents. Deleting a file that is not there must pass quietly: an error would end main()
// before the "deleted" line is written. A source folder that does not exist is reported by a false
// result, not by an error.
TEST(ScriptBehaviour, ScriptsCopyAFolderTreeLeavingOutFilteredFilesAndDeleteFiles) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local root = ResourceLoaderConfig.LocalSrcPath .. "/copy"
  Util.File_WriteAllText(root .. "/src/a.txt", "a")
  Util.File_WriteAllText(root .. "/src/a.txt.meta", "m")
  Util.File_WriteAllText(root .. "/src/sub/b.txt", "b")
  say("copied", PathUtility.CopyFolder(root .. "/src", root .. "/dst", ".meta"), Util.File_ReadAllText(root .. "/dst/a.txt"),
      Util.File_ReadAllText(root .. "/dst/sub/b.txt"), Util.FileExists(root .. "/dst/a.txt.meta"))
  PathUtility.EnsureNotExistFile(root .. "/dst/a.txt")
  PathUtility.EnsureNotExistFile(root .. "/dst/missing.txt")
  say("deleted", Util.FileExists(root .. "/dst/a.txt"), Util.FileExists(root .. "/dst/sub/b.txt"))
  say("missing source", PathUtility.CopyFolder(root .. "/none", root .. "/dst2", ""))
  finish()
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const std::vector<std::string> expected = {"copied true a b false", "deleted false true", "missing source false"};
  EXPECT_EQ(Checks(run), expected) << run.Text();
}

// Adding a handler again moves it to the end instead of listing it twice, so a, b, a runs as b, a.
// One Remove therefore takes it out completely and the next returns false. The update event is
// checked the same way: onUpdate is added twice around onFrame, and a duplicate entry would make
// updates grow twice as fast as frames.
TEST(ScriptBehaviour, AScriptHandlerAddedTwiceToALifecycleEventRunsOnceAtTheEnd) {
  const GameScriptApp app({{"lua/nox/main.lua", Game(R"(
  local E = Kesh.Engine.Diagnostics.LifecycleManagerEvents
  local seen = {}
  local function a(paused) seen[#seen + 1] = "a" .. tostring(paused) end
  local function b(paused) seen[#seen + 1] = "b" .. tostring(paused) end
  E.ApplicationPauseEvent:Add(a)
  E.ApplicationPauseEvent:Add(b)
  E.ApplicationPauseEvent:Add(a)
  E.TriggerApplicationPauseEvent(true)
  say("twice", table.concat(seen, " "))
  seen = {}
  say("removed", E.ApplicationPauseEvent:Remove(a), E.ApplicationPauseEvent:Remove(a))
  E.TriggerApplicationPauseEvent(false)
  say("after", table.concat(seen, " "))
  local updates, frames = 0, 0
  local function onUpdate() updates = updates + 1 end
  local function onFrame() frames = frames + 1 end
  E.LifecycleUpdatedEvent:Add(onUpdate)
  E.LifecycleUpdatedEvent:Add(onFrame)
  E.LifecycleUpdatedEvent:Add(onUpdate)
  Timer.DelayDo(0.2, function()
    E.LifecycleUpdatedEvent:Remove(onUpdate)
    local counted = updates
    say("per frame", frames > 0, counted == frames)
    Timer.DelayDo(0.2, function()
      say("frames", frames > counted, updates == counted)
      finish()
    end)
  end)
)")}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // "per frame" needs equal counts of both handlers after 0.2; "frames" then shows that onFrame
  // kept counting while onUpdate, once removed, stayed at its old value.
  const std::vector<std::string> expected = {"twice btrue atrue", "removed true false", "after bfalse",
                                             "per frame true true", "frames true true"};
  EXPECT_EQ(Checks(run), expected) << run.Text();
}

}  // namespace
}  // namespace e2e
