-- The demo game. main() puts a few fish in the scene, starts a timer and
-- loads a treasure from the game's bundles; OnLuaUpdate, called by the
-- launcher every frame, carries out what the app configuration asks for
-- (restart, switch of game, quit) once enough frames have run.
local json = require("rapidjson")
local Cameras = require("nox.demo.cameras")
local Fish = require("nox.demo.fish")
local Log = require("nox.demo.log")
local Options = require("nox.demo.options")
local ScrollList = require("nox.demo.scroll_list")
local UiChecks = require("nox.demo.ui_checks")

local TREASURE = "demo/items/treasure.json"

local options = Options.Read()
local frame = 0
local measure = nil
local cameraControl = nil

local function LoadTreasure()
  local treasure = ResourceLoader.LoadObj(TREASURE)
  if not treasure then
    Log("no treasure in the bundles of %s", EnvHelper.GetGameName())
    return
  end
  local item = json.decode(treasure.text) or {}
  Log("treasure of %s: %s worth %s", EnvHelper.GetGameName(), tostring(item.name), tostring(item.value))
  ResourceLoader.UnloadObj(TREASURE)
  Log("treasure released")
end

function main()
  Log("main of game %d (%s)", EnvHelper.GetGameId(), EnvHelper.GetGameName())
  -- Run by the hub at shutdown, before the game's environment closes.
  ApplicationHelper.AddLuaDestroyFunc("demo", function()
    Log("destroy hook after %d frames", frame)
  end)
  if options.failInMain then error("main was asked to fail") end
  for i = 1, options.fish or 3 do Fish.Spawn(i) end
  Log("%d fish in the sea", options.fish or 3)
  cameraControl = Cameras.Setup()
  Timer.DelayDo(0.05, function()
    Log("timer fired at frame %d", frame)
  end)
  LoadTreasure()
  if options.scrollList then ScrollList.Start(options.scrollList) end
  if options.uiChecks then UiChecks.Start() end
  if options.checks then require("nox.demo.checks").Run(TREASURE) end
  if options.overlay then ApplicationHelper.EnableFPS(true) end
end

local function Leave(what)
  Log("%s after %d frames", what, frame)
  Fish.RemoveAll()
  Cameras.RemoveAll()
end

-- Requests are looked at in a fixed order so that one launch text can ask for
-- a restart, then a switch, then a quit.
local function Requests()
  if options.restartAfterFrames and frame >= options.restartAfterFrames then
    Options.Consume("restartAfterFrames")
    Leave("restart")
    Launcher.Instance:Restart()
  elseif options.switchAfterFrames and frame >= options.switchAfterFrames then
    local to = options.switchTo or {}
    Options.Consume("switchAfterFrames")
    Leave(string.format("switch to game %s (%s)", tostring(to.GameID), tostring(to.GameName)))
    Launcher.Instance:SwitchGame(to.GameID or 0, to.GameName or "")
  elseif options.quitAfterFrames and frame >= options.quitAfterFrames then
    -- The fish stay: the app's shutdown tells them it quits and then ends them.
    Log("quit after %d frames", frame)
    ApplicationHelper.Quit()
  end
end

-- The first frames warm up (allocations, caches), so the measure starts later.
local MEASURE_FROM = 30

local function Measure()
  if not options.measureFrames or frame < MEASURE_FROM then return end
  if not measure then
    measure = {from = frame, started = engine.Time.realtimeSinceStartup}
  elseif frame - measure.from == options.measureFrames then
    local seconds = engine.Time.realtimeSinceStartup - measure.started
    Log("measured %d frames with %d fish: %.3f ms a frame", options.measureFrames, options.fish or 3,
        seconds * 1000 / options.measureFrames)
  end
end

function OnLuaUpdate(dt)
  frame = frame + 1
  if frame == 1 or frame % (options.logEvery or 60) == 0 then
    Log("OnLuaUpdate frame %d engine frame %d dt %.6f", frame, engine.Time.frameCount, dt)
  end
  -- By the third frame the camera control has started and found its features.
  if frame == 3 and cameraControl then Cameras.BossMode(cameraControl) end
  Measure()
  ScrollList.Update(frame)
  UiChecks.Update()
  Requests()
end
