-- Checks of the framework's script surface from inside the packed app, asked
-- for with the launch text's "Demo.checks": each logs "check <name> ok" or
-- "check <name> FAILED: <why>". Some finish in later frames (Timer).
local Log = require("nox.demo.log")

local Checks = {}

local function Report(name, ok, why)
  if ok then Log("check %s ok", name) else Log("check %s FAILED: %s", name, tostring(why)) end
end

local function Run(name, fn)
  local ok, err = pcall(fn)
  if not ok then Report(name, false, err) end
end

local function Near(a, b) return math.abs(a - b) < 1e-3 end

-- Vector members of the fishing classes under their own names, three numbers a vector.
local function FishingNames()
  local camera = engine.SceneObject.Create("FishCamera"):AddComponent("Camera")
  local game = GameMan.Instance
  game:SetCameraInfo(camera, nil, nil, 0, 2056, 10000)
  local x, y, z = game:ScreenToWorldPos(100, 50, 10)
  local sx, sy, sz = game:UIWorldToFishWorldPos(x, y, z)
  assert(Near(sx, 100) and Near(sy, 50) and Near(sz, 10), string.format("round trip gave %s %s %s", sx, sy, sz))
  assert(game.ScreenToWorldPosXYZ == nil, "the old name is still there")
  local fishObject = engine.SceneObject.Create("CheckFish")
  local fish = fishObject:AddComponent("FishStatusControl")
  local lx, ly, lz = fish:GetLockPos()
  assert(lx == 0 and ly == 0 and lz == 0, "lock point of a fish without colliders")
  local px, py, pz = fish:FishWorldToScreenPos(1, 2, 3)
  assert(px == 0 and py == 0 and pz == 0, "no camera: the zero point")
  local bullet = engine.SceneObject.Create("CheckBullet"):AddComponent("FishingNormalBullet")
  bullet.fishStatusControl = fish
  assert(bullet.fishStatusControl == fish, "fishStatusControl is not writable")
  local cosmetic = engine.SceneObject.Create("CheckCosmetic"):AddComponent("FishingNoHitBullet")
  assert(cosmetic.FlyToAimPosByTime ~= nil and cosmetic.FlyToAimPosByTimeXYZ == nil)
  game:ClearGameInfo()
  Report("fishing names", true)
end

-- Two asynchronous loads of one path and an unload before either finishes:
-- both callers get the asset.
local function AsyncLoads(path)
  local got = {}
  ResourceLoader.LoadObjAsync(path, function(a) got[1] = a ~= nil end)
  ResourceLoader.LoadObjAsync(path, function(a) got[2] = a ~= nil end)
  ResourceLoader.UnloadObj(path)
  Timer.DelayDo(0.05, function()
    ResourceLoader.UnloadObj(path)
    Report("async loads", got[1] == true and got[2] == true,
           string.format("first %s, second %s", tostring(got[1]), tostring(got[2])))
  end)
end

local function TimerWithoutFunction()
  Report("timer without function", Timer.DelayDo(0, nil) == nil and Timer.RepeatDo(0, 1, 2, nil) == nil)
end

-- Runs for as long as this environment does, on an object a restart keeps
-- (the launcher scene stays): the restart must end it with the environment,
-- not leave it firing into the closed one.
local function RepeatingTimer()
  local ticks = 0
  local host = engine.SceneObject.Create("CheckTimerHost")
  Report("repeating timer", Timer.RepeatDoSafe(host, 0, 0.001, -1, function() ticks = ticks + 1 end) ~= nil)
end

local function NumberText()
  local S = Nox.StringUtils
  local refused = not pcall(S.ToDouble, "inf") and not pcall(S.ToDouble, "NaN")
  Report("number text", S.ToDouble("1,000") == 1000 and S.ToFloat("-2.5e1") == -25 and refused)
end

local function Traditional()
  local text = GameEngine.LocalizeUtil.ToTraditionalChinese("每日签到，时钟")
  Report("traditional", text == "每日簽到，時鐘", text)
end

local function SafeArea()
  local left, right, width, height = SafeAreaExt.GetScreenSafeArea()
  Log("safe area %d %d %d %d", left, right, width, height)
  Report("safe area", true)
end

function Checks.Run(path)
  Run("fishing names", FishingNames)
  Run("async loads", function() AsyncLoads(path) end)
  Run("timer without function", TimerWithoutFunction)
  Run("repeating timer", RepeatingTimer)
  Run("number text", NumberText)
  Run("traditional", Traditional)
  Run("safe area", SafeArea)
end

return Checks
