// Game scripts driving the update, download and audio classes through the
// real client on a packed app: each script checks what it can see from Lua,
// logs "surface: ok <what>" per check and quits; the test also looks at the
// files the run left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/demo_client.h"
#include "support/static_file_server.h"

namespace {

using e2e::ClientRun;
using e2e::DemoPackage;
using testing_support::StaticFileServer;

// Each test puts this text in front of its script, forming one chunk, so these locals are visible
// in the script's functions. A failed Check goes to Console.Error and not to the log, so it both
// lowers the "ok" count and shows up among the run's errors. ReadAll answers nil for a file that
// can't be opened, which lets scripts test that a file is gone. config is the Surface table of the
// launch JSON, or an empty table when the launch has none.
const std::string kPrelude = R"(
local json = require("rapidjson")
local function Log(fmt, ...) engine.Console.Log("surface: " .. string.format(fmt, ...)) end
local function Check(ok, what)
  if ok then Log("ok %s", what) else engine.Console.Error("surface: check failed: " .. what) end
end
local function ReadAll(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local text = f:read("a")
  f:close()
  return text
end
local config = (json.decode(Launcher.CommandLine) or {}).Surface or {}
)";

// Every check passed, in a run that ended by itself without errors.
void ExpectChecks(const ClientRun& run, std::size_t checks) {
  EXPECT_EQ(run.status, 0) << run.Text();
  EXPECT_TRUE(run.Errors().empty()) << run.Text();
  // The count is exact. A script that dies or quits halfway can leave no failed check behind, but
  // it then logs fewer "ok" lines than expected. Adding or removing a Check in a script means
  // changing the number its test passes here.
  EXPECT_EQ(run.Count("surface: ok "), checks) << run.Text();
}

// A file that can't be opened reads as "", so a comparison with a payload that isn't empty fails
// without a separate check for existence.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SurfaceBehaviour, UpdateClassesWorkFromAGameScript) {
  // All the work happens in main, so the callbacks of Load and MakeVersion must have run before
  // those calls return: their flags are read at once. The manifest copy, the journal and the
  // nested junk file are all made before ClearPersistentData, which gives it plain files and
  // folders to remove. A journal line is a name and an md5 joined by a tab; "nox/a.bundle\t0123"
  // comes back as the entry "nox/a.bundle" with m_md5 "0123". The checks after the clearing must
  // leave nothing in the folder, because the test looks at it once the client has ended.
  DemoPackage package(kPrelude + R"(
function main()
  local src = ResourceLoaderConfig.LocalSrcPath
  local shipped = VersionBase.New()
  local loaded = false
  shipped:Load(ResourceLoaderConfig.StreamingSrcPath .. "/Version.txt", function() loaded = true end, true)
  Check(loaded and shipped:GetResCount() > 0, "shipped manifest read with its callback")
  local made = false
  Check(shipped:MakeVersion(src .. "/Copy.txt", function() made = true end) and made, "manifest written with its callback")
  local copy = VersionBase.New()
  copy:LoadTextVersion(src .. "/Copy.txt", false)
  local name, entry = next(copy.m_LocalResourceInfos)
  Check(copy:GetResCount() == shipped:GetResCount() and shipped:GetVersionUpdateInfos()[name].m_md5 == entry.m_md5,
        "the written manifest reads back")
  local detached = entry:Copy()
  detached.m_md5 = "changed"
  Check(copy.m_LocalResourceInfos[name].m_md5 == entry.m_md5 and detached.m_ResourceName == name, "Copy is an entry of its own")
  local journal = VersionMd5Base.New(src, VersionMd5Base.TEMP)
  journal:WriterBundleMd5Info("nox/a.bundle\t0123")
  journal:ReaderBundleMd5Info()
  Check(journal:GetResFileVersionMd5Infos()["nox/a.bundle"].m_md5 == "0123", "journal lines read back as entries")
  Check(DownloaderDef.createFolders(src .. "/junk/deep") ~= nil, "createFolders made the folders")
  local junk = io.open(src .. "/junk/deep/file.txt", "w")
  junk:write("junk")
  junk:close()
  BundleResourceDownloadMan.Instance:ClearPersistentData()
  Check(ReadAll(src .. "/Copy.txt") == nil and ReadAll(journal._tmpDownloadFile) == nil and
        ReadAll(src .. "/junk/deep/file.txt") == nil, "ClearPersistentData emptied the writable folder")
  local manager = GameEngine.VersionManager.New()
  Check(manager.CurrentVersionDir == "0.0" and manager.CurrentDownloadModule[1] == 1 and manager.m_LocalVersionBase ~= nil,
        "a script's own version manager starts as the driver's does")
  manager.mCurrentVersionDir = "2.5"
  Check(manager.CurrentVersionDir == "2.5", "mCurrentVersionDir is CurrentVersionDir")
  local updater = ResourceUpdater.New()
  local before = updater.m_Url
  updater:InitResourceUrlData("http://127.0.0.1/res/")
  Check(before == nil and updater.m_Url == "http://127.0.0.1/res/", "ResourceUpdater keeps its URL")
  Check(rawequal(Nox.VersionManager.Instance, Nox.VersionManager.Instance), "one Nox.VersionManager")
  ApplicationHelper.Quit()
end
function OnLuaUpdate(dt) end
)");
  const ClientRun run = package.Run({e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing"})")}, 600);
  // The script has eleven Check calls, each reached once.
  ExpectChecks(run, 11);
  EXPECT_TRUE(std::filesystem::is_directory(package.local(""))) << "the folder itself stays";
  // This is looked at from outside after the run, so it also catches files written after
  // ClearPersistentData, up to the client's exit.
  EXPECT_TRUE(std::filesystem::is_empty(package.local("")));
}

TEST(SurfaceBehaviour, DownloadModuleFetchesFromTheServerForAScript) {
  StaticFileServer& server = StaticFileServer::Shared();
  ASSERT_TRUE(server.ok());
  std::string payload;
  // The loop stops at the first line that brings the text to 200000 bytes or more, far above the
  // flush size of 4096 set in the template. Every line has its own number, so a piece lost,
  // repeated or out of order changes the comparison at the end.
  for (int i = 0; payload.size() < 200000; ++i) payload += "line " + std::to_string(i) + " of the payload\n";
  server.AddFile("surface/payload.txt", payload);

  // Two routes are driven side by side. The component comes from a template and its success is
  // heard through the framework's event component; the manager is made by the script, which must
  // give it an agent helper and call its Update every frame. Both manager downloads still count as
  // waiting after being added, though a helper is there. One helper serves both, so the failing
  // download must not keep the other from finishing. The script quits only when all three results
  // are in, or logs an error at frame 5000 so that a stuck download ends the run.
  DemoPackage package(kPrelude + R"(
local manager, done, frames = nil, {}, 0

function main()
  local dir = ResourceLoaderConfig.LocalSrcPath .. "/surface"
  -- The component re-fires its manager's events through the framework's event component.
  local events = UI.FindSceneObject(engine.SceneObject.Find("/GameEngine"), "Event"):GetComponent("GameEngine.EventComponent")
  events:Subscribe(GameEngine.DownloadSuccessEventArgs.EventId, function(sender, e)
    done.component = {path = e.DownloadPath, user = e.UserData, length = e.CurrentLength}
  end)
  local holder = ResourceLoader.LoadObj("demo/shared/downloads.prefab", true)
  local component = holder:GetComponent("GameEngine.DownloadComponent")
  Check(component.TotalAgentCount == 2 and component.FreeAgentCount == 2 and component.FlushSize == 4096,
        "the component made the agents its template asks for, with its flush size")
  local id = component:AddDownload(dir .. "/by-component.txt", config.url, "surface", {n = 7})
  local info = component:GetDownloadInfo(id)
  Check(info.IsValid and info.Tag == "surface" and info.UserData.n == 7 and info.DownloadUri == config.url,
        "the task snapshot carries the script's tag and user data")

  manager = GameEngine.DownloadManager.New()
  local ok = pcall(manager.AddDownload, manager, dir .. "/x.txt", config.url)
  Check(not ok, "a manager without agents refuses downloads")
  manager:AddDownloadAgentHelper(engine.SceneObject.Create("Helper"):AddComponent("GameEngine.WebRequestDownloadAgentHelper"))
  manager.DownloadSuccess:Add(function(sender, e) done.manager = {path = e.DownloadPath, sender = rawequal(sender, manager)} end)
  manager.DownloadFailure:Add(function(sender, e) done.failure = e.ErrorMessage end)
  manager:AddDownload(dir .. "/missing.txt", config.missing, 5)
  manager:AddDownload(dir .. "/by-manager.txt", config.url)
  Check(manager.WaitingTaskCount == 2, "the manager queued both")
end

function OnLuaUpdate(dt)
  frames = frames + 1
  manager:Update(dt, dt)
  if done.component and done.manager and done.failure then
    Check(done.component.user.n == 7 and done.component.length == #ReadAll(done.component.path),
          "the component's download arrived with its user data")
    Check(done.manager.sender, "the manager's own event came from the manager")
    Check(done.failure:find("404") ~= nil, "the missing file failed through the failure event")
    ApplicationHelper.Quit()
  elseif frames == 5000 then
    engine.Console.Error("surface: the downloads did not end")
    ApplicationHelper.Quit()
  end
end
)",
                      {{"bundles/common/palette/demo/shared/downloads.prefab",
                        R"({"type": "Template", "root": {"name": "Downloads", "components": [
                             {"type": "GameEngine.DownloadComponent",
                              "fields": {"m_DownloadAgentHelperCount": 2, "m_FlushSize": 4096}}]}})"}});
  // The server's URLs are known only at run time, so they go in through the launch JSON and reach
  // the script as config.url and config.missing. This test adds no file surface/missing.txt to the
  // server, which is what makes that download fail with 404.
  const std::string launch = R"({"GameID":46,"GameName":"fishing","Surface":{"url":")" + server.url("surface/payload.txt") +
                             R"(","missing":")" + server.url("surface/missing.txt") + R"("}})";
  const ClientRun run = package.Run({e2e::AppConfigArg(launch)}, 6000);
  // Four checks run in main and three after the downloads end, so a run that gives up at frame
  // 5000 comes short by three.
  ExpectChecks(run, 7);
  // The script only compared the length for the component's file and nothing for the manager's;
  // here both are compared byte by byte.
  EXPECT_EQ(ReadFile(package.local("surface/by-component.txt")), payload);
  EXPECT_EQ(ReadFile(package.local("surface/by-manager.txt")), payload);
}

TEST(SurfaceBehaviour, PooledAudioPlaysFromATemplatesCatalogue) {
  // The load callback returns a plain string for a clip and notes each path asked for. #asked
  // stays at 1 after the second play, which shows that the reused object needed no new load.
  // "coin" stands in both categories, and the play takes the one of "sfx", listed first, whose
  // ClipPath gives "clip:demo/sfx/coin.ogg". Releasing the object empties the reference although
  // the object itself lives on in the pool, so scripts must ask ref:Get() again and not keep what
  // it once gave. The second music call must end the first, so only its reference still answers.
  DemoPackage package(kPrelude + R"(
function main()
  local asked = {}
  AudioController.LoadAudioClipCallback = function(path) asked[#asked + 1] = path; return "clip:" .. path end
  ResourceLoader.LoadObj("demo/shared/audio.prefab", true)
  local controller = AudioController.Instance
  Check(controller ~= nil and controller.AudioObjectPrefab ~= nil, "the controller came from the template with its audio object")
  local names = controller:GetCategoriesNameWithAudioId("coin")
  Check(#names == 2 and names[1] == "sfx" and names[2] == "ui", "the template's categories answer for an item")
  local ref = AudioController.PlayWithPool("coin", nil, 0.5)
  local audio = ref:Get()
  Check(audio.clipName == "clip:demo/sfx/coin.ogg" and audio.IsPlaying and math.abs(audio.volume - 0.5) < 1e-6 and #asked == 1,
        "a pooled play loaded its clip by path")
  local object = audio.sceneObject
  AudioObjectPoolController.Release(object)
  Check(ref:Get() == nil, "a released object is no longer the reference's")
  local again = AudioController.PlayWithPool("coin", nil, 1)
  Check(rawequal(again:Get().sceneObject, object) and #asked == 1, "the pool hands the same object out again")
  local music = AudioController.PlayMusicWithPool("coin")
  local following = AudioController.PlayMusicWithPool("coin", 0.25)
  Check(music:Get() == nil and following:Get() ~= nil, "new music ends the previous")
  Check(AudioController.PlayWithPool("nothing", nil, 1) == nil, "an unknown item plays nothing")
  ApplicationHelper.Quit()
end
function OnLuaUpdate(dt) end
)",
                      {{"bundles/common/palette/demo/shared/audio.prefab", R"({"type": "Template", "root": {"name": "Audio",
  "components": [{"type": "AudioController", "fields": {
    "AudioObjectPrefab": {"object": "AudioObject"},
    "AudioCategories": [
      {"Name": "sfx", "AudioItems": [{"Name": "coin", "subItems": [{"ClipPath": "demo/sfx/coin.ogg"}]}]},
      {"Name": "ui", "AudioItems": [{"Name": "coin", "subItems": [{"clip": "click"}]}, {"Name": "tap"}]}]}}],
  "children": [{"name": "AudioObject", "components": [{"type": "Audio.PooledObject"}, {"type": "Audio.AudioObject"}]}]}})"}});
  const ClientRun run = package.Run({e2e::AppConfigArg(R"({"GameID":46,"GameName":"fishing"})")}, 600);
  ExpectChecks(run, 7);
  // The unknown item leaves exactly one line in the output, and that line is not an error, since
  // ExpectChecks has just required a run without errors.
  EXPECT_EQ(run.Count("no audio item 'nothing' to play"), 1u) << run.Text();
}

}  // namespace
