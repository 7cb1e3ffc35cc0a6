-- What the app configuration asks of the demo: the "Demo" member of the launch
-- text. Every member is optional:
--   fish                 number of swimming fish (LuaBehaviour objects), 3
--   logEvery             log OnLuaUpdate every that many frames, 60
--   restartAfterFrames   restart the Lua side after that many frames
--   switchAfterFrames    switch to the game "switchTo" ({GameID, GameName})
--   quitAfterFrames      quit the app after that many frames
--   measureFrames        report the real time of that many frames
--   failInMain           raise a Lua error in main
--   scrollList           build, scroll and check a recycling scroll list (nox.demo.scroll_list)
--   uiChecks             check a circular grid, an eased tween and a black list (nox.demo.ui_checks)
--   checks               run the script-surface checks (nox.demo.checks)
--   overlay              switch the performance overlay on
-- A restart or a switch is done once: the request is taken out of the launch
-- text before the launcher starts again.
local json = require("rapidjson")

local Options = {}

local function Decode()
  if Launcher.CommandLine == "" then return nil end
  local config = json.decode(Launcher.CommandLine)
  if type(config) ~= "table" then return nil end
  return config
end

function Options.Read()
  local config = Decode()
  local demo = config and config.Demo
  if type(demo) ~= "table" then demo = {} end
  return demo
end

-- Rewrites the launch text without the request `name`.
function Options.Consume(name)
  local config = Decode()
  if not config or type(config.Demo) ~= "table" then return end
  config.Demo[name] = nil
  Launcher.CommandLine = json.encode(config)
end

return Options
