-- The update stage. The app configuration names the update server: "UpdateUrl"
-- (the base URL) and "UpdateVersion" (the version it publishes, like "1.1").
-- The stage checks that version against what the device holds, fetches and
-- verifies what changed, copies it into place and lets the game start. Without
-- a server, or when the update fails on the way, the game starts on what it
-- has: the shipped copy, or what an earlier update left.
local json = require("rapidjson")

local function Log(fmt, ...)
  engine.Console.Log("updater: " .. string.format(fmt, ...))
end

local function Game()
  return string.format("game %d (%s)", EnvHelper.GetGameId(), EnvHelper.GetGameName())
end

local finished = false

-- Every road ends here, once: a late callback after a failure must not start
-- the game a second time.
local function Finish(outcome)
  if finished then return end
  finished = true
  Log("%s %s", Game(), outcome)
  Launcher.Instance:CheckFinished()
end

local function Fail(what, why)
  engine.Console.Warning(string.format("updater: %s failed (%s); %s starts on its local copy", what,
                                       tostring(why), Game()))
  Finish("starts without the update")
end

local function Server()
  local config = Launcher.CommandLine ~= "" and json.decode(Launcher.CommandLine) or nil
  if type(config) ~= "table" then return nil end
  local url, version = config.UpdateUrl, config.UpdateVersion
  if type(url) ~= "string" or url == "" then return nil end
  if type(version) ~= "string" then
    Log("the app configuration names the update server %s but no \"UpdateVersion\"", url)
    return nil
  end
  if url:sub(-1) ~= "/" then url = url .. "/" end
  return url, version
end

local function CopyIntoPlace(man)
  man:CheckDownloadFile(function(name, message)
    if name ~= nil or message ~= nil then
      Fail("the check of the downloaded files", tostring(name) .. ": " .. tostring(message))
      return
    end
    Log("downloaded files verified")
    man:CopyToBase(nil, function() Finish("is up to date: the update is in place") end)
  end)
end

local function Download(man)
  local size = man:GetCurrentUpdateAllSize()
  Log("%s needs an update of %d bytes", Game(), size)
  man:InitCache({"nox", "updater", EnvHelper.GetGameName()})
  local logged = -1
  man:DownloadFiles(function(done, total, speed)
    -- Progress comes every frame; only news is worth a line, and none after the end.
    if finished or done == logged then return end
    logged = done
    Log("downloaded %d of %d bytes", done, total)
  end, function()
    Log("download finished")
    CopyIntoPlace(man)
  end, function(path, text)
    Fail("the download of " .. tostring(path), text)
  end)
end

function main()
  local url, version = Server()
  if not url then
    Log("no update server (no \"UpdateUrl\" in the app configuration): %s skips the update", Game())
    Finish("starts on its local copy")
    return
  end
  Log("checking %s against version %s of %s", Game(), version, url)
  local man = BundleResourceDownloadMan.Instance
  man:InitWebUrl(url, version)
  man:InitData(function(ok) end, nil)
  man:SetMaxDownloadNum(3)
  man:SetDownloadModule({1})
  local checked = man:CheckVersion(function()
    if not man:GetIsNeedUpdate() then
      Finish("is up to date")
      return
    end
    Download(man)
  end, function(text)
    Fail("the version check", text)
  end, function(percent)
    Log("version check %d%%", percent)
  end)
  if not checked then Fail("the version check", "the version " .. version .. " was refused") end
end
