// Game scripts play timelines that a template's director carries, from a
// bundle of a packed app run by nox-client, and hear their signal clips fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_script_app.h"

namespace e2e {
namespace {

// The last clip ends at 0.5 + 0.25 = 0.75, which is the duration the script reports. The loop clip
// covers the same span as the "hit" clip, 0.2 to 0.4, so going back to its start passes the hit
// again. Changing one span without the other changes how many hits are heard.
constexpr const char* kTimeline = R"({"type": "TimelineAsset", "tracks": [
  {"name": "Signals", "clips": [
    {"type": "CustomSignalClip", "displayName": "hit", "start": 0.2, "duration": 0.2,
     "fields": {"MsgName": "hit", "Params": "boss"}},
    {"type": "CustomSignalClip", "displayName": "done", "start": 0.5, "duration": 0.25,
     "fields": {"MsgName": "done", "Params": "end", "ExecAtBeginFrame": false}}]},
  {"name": "Loop", "clips": [
    {"type": "LoopControlClip", "displayName": "again", "start": 0.2, "duration": 0.2, "fields": {"LoopTimes": 2}}]}]})";

// The asset path must match the one the timeline is packed under, less the bundle's folder: the
// test packs it as bundles/common/palette/demo/shared/intro.timeline.
constexpr const char* kTemplate = R"({"type": "Template", "root": {"name": "Cutscene", "components": [
  {"type": "Timeline.Director", "fields": {"playableAsset": {"asset": "demo/shared/intro.timeline"}}}]}})";

// The signal handlers are registered before Play, so no signal can fire unheard. OnLuaUpdate takes
// a director that isn't playing as finished, but only after the second frame, which leaves it time
// to start. The ended flag keeps the closing line single if more frames follow Quit. A timeline
// that never ends is stopped at frame 3000 with an error, which fails the test.
constexpr const char* kMain = R"(
local function say(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring(select(i, ...)) end
  engine.Console.Log("check: " .. table.concat(parts, " "))
end
local pd, frames, heard, ended = nil, 0, {}, false

function main()
  local cutscene = engine.Object.Instantiate(ResourceLoader.LoadObj("demo/shared/cutscene.prefab"))
  pd = cutscene:GetComponent("Timeline.Director")
  say("director", pd ~= nil, pd.playableAsset ~= nil and pd.playableAsset.duration, pd.isPlaying)
  SignalManager.Register(pd, "hit", function(b, text)
    heard[#heard + 1] = "hit"
    say("hit", b.MsgName, text, b.Clip.displayName, pd.time >= 0.2 and pd.time < 0.4, pd.isPlaying)
  end)
  SignalManager.Register(pd, "done", function(b, text)
    heard[#heard + 1] = "done"
    say("done", text, b.ExecAtBeginFrame, pd.time >= 0.45)
  end)
  pd:Play()
end

function OnLuaUpdate(dt)
  frames = frames + 1
  if not ended and frames > 2 and not pd.isPlaying then
    ended = true
    say("ended", table.concat(heard, " "), pd.time)
    ApplicationHelper.Quit()
  elseif frames == 3000 then
    engine.Console.Error("timeline: it did not end")
    ApplicationHelper.Quit()
  end
end
)";

// Takes what the script said out of the client's output, in order, without whatever the log puts
// before it.
std::vector<std::string> Checks(const ClientRun& run) {
  std::vector<std::string> checks;
  for (const auto& line : run.lines) {
    const auto at = line.find("check: ");
    // The mark is 7 characters long, so "check: done end" is kept as "done end".
    if (at != std::string::npos) checks.push_back(line.substr(at + 7));
  }
  return checks;
}

TEST(TimelineScript, ATimelineFromATemplatePlaysByGameTimeLoopsAndItsSignalsReachTheScript) {
  const GameScriptApp app({{"bundles/common/palette/demo/shared/intro.timeline", kTimeline},
                           {"bundles/common/palette/demo/shared/cutscene.prefab", kTemplate},
                           {"lua/nox/main.lua", kMain}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  // Five lines are due: the director, two hits, done and ended. The check is fatal because the
  // lines are read by index below.
  ASSERT_EQ(checks.size(), 5u) << run.Text();
  // The director has its asset and the length 0.75, and it isn't playing yet: instantiating the
  // template must not start it.
  EXPECT_EQ(checks[0], "director true 0.75 false");
  // The loop clip over the hit clip plays it twice.
  EXPECT_EQ(checks[1], "hit hit boss hit true true");
  EXPECT_EQ(checks[2], "hit hit boss hit true true");
  // The text is the clip's Params, false is its ExecAtBeginFrame, and the last word says that the
  // signal came at 0.45 or later.
  EXPECT_EQ(checks[3], "done end false true");
  // The timeline ran out, stopped and rewound.
  EXPECT_EQ(checks[4], "ended hit hit done 0.0");
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
}

// The clips of hit2 and hit4 share the span 0.1 to 0.3, so time alone can't tell them apart:
// hearing h2 without h4 means that the component chose the track. The clip of hit7 starts at 5,
// well after the others have ended.
constexpr const char* kHits = R"({"type": "TimelineAsset", "tracks": [
  {"name": "hit1", "children": [{"name": "a", "clips": [
    {"type": "CustomSignalClip", "start": 0, "duration": 0.1, "fields": {"MsgName": "hit", "Params": "h1"}}]}]},
  {"name": "hit2", "children": [{"name": "a", "clips": [
    {"type": "CustomSignalClip", "start": 0.1, "duration": 0.2, "fields": {"MsgName": "hit", "Params": "h2"}}]}]},
  {"name": "hit4", "children": [{"name": "a", "clips": [
    {"type": "CustomSignalClip", "start": 0.1, "duration": 0.2, "fields": {"MsgName": "hit", "Params": "h4"}}]}]},
  {"name": "hit7", "children": [{"name": "a", "clips": [
    {"type": "CustomSignalClip", "start": 5, "duration": 0.5, "fields": {"MsgName": "hit", "Params": "h7"}}]}]}]})";

// The script never calls Play or sets the time, so whatever is heard comes from the TimelineTest
// component. It stops on "h7" or at frame 3000 and logs the same line in both cases, so a timeline
// that goes wrong shows what was heard instead of nothing.
constexpr const char* kHitsMain = R"(
local test, heard, frames = nil, {}, 0
function main()
  local hits = engine.Object.Instantiate(ResourceLoader.LoadObj("demo/shared/hits.prefab"))
  test = hits:GetComponent("TimelineTest")
  local pd = hits:GetComponent("Timeline.Director")
  SignalManager.Register(pd, "hit", function(b, text) heard[#heard + 1] = text end)
end
function OnLuaUpdate(dt)
  frames = frames + 1
  if heard[#heard] == "h7" or frames == 3000 then
    local times = test.hitTrackAssetTimeDic.hit2
    engine.Console.Log("check: " .. table.concat(heard, " ") .. " " .. test.secondNum .. " " ..
                       times[1] .. "-" .. times[2] .. " " .. tostring(test.director.time >= 5))
    ApplicationHelper.Quit()
  end
end
)";

TEST(TimelineScript, TimelineTestFromATemplatePlaysItsChosenHitsAndJumpsToTheLast) {
  const GameScriptApp app({{"bundles/common/palette/demo/shared/hits.timeline", kHits},
                           {"bundles/common/palette/demo/shared/hits.prefab",
                            R"({"type": "Template", "root": {"name": "Hits", "components": [
  {"type": "Timeline.Director", "fields": {"playableAsset": {"asset": "demo/shared/hits.timeline"}}},
  {"type": "TimelineTest", "fields": {"secondNum": 2}}]}})"},
                           {"lua/nox/main.lua", kHitsMain}});
  ASSERT_TRUE(app.packed());
  const ClientRun run = app.Run({}, 3000);
  EXPECT_EQ(run.status, 0) << run.Text();
  const auto checks = Checks(run);
  ASSERT_EQ(checks.size(), 1u) << run.Text();
  // With secondNum 2 in the template, h1 is followed by h2 and h4 stays silent. Then come
  // secondNum itself, the start and end kept for hit2 (0.1 and 0.1 + 0.2), and whether the
  // director's time had reached 5.
  EXPECT_EQ(checks[0], "h1 h2 h7 2 0.1-0.3 true");
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
}

}  // namespace
}  // namespace e2e
