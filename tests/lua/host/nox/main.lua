-- The game's main module in the test app: it loads a module of its own
-- group, records the frame steps the launcher hands it and asks for a
-- restart after `restartAfter` frames when that global is set.
local panel = require "nox.ui.panel"

function main()
  gameMains = (gameMains or 0) + 1
  panelName = panel.name
end

frameSteps = {}
function OnLuaUpdate(dt)
  frameSteps[#frameSteps + 1] = dt
  if restartAfter and #frameSteps == restartAfter then Launcher.Instance:Restart() end
end
