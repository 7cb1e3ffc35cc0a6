-- The demo's start-up script (enciphered into builtin/launch.bytes). It runs
-- in the launcher's environment before anything else of the game: it takes the
-- game the app was launched for from the app configuration and hands over to
-- the update stage.
local json = require("rapidjson")

engine.Console.Log("launch: start-up script running")

local config = {}
if CommandLine ~= "" then
  local decoded, err = json.decode(CommandLine)
  if type(decoded) == "table" then
    config = decoded
  else
    engine.Console.Error("launch: the app configuration is not a JSON object (" .. tostring(err) ..
                         "); starting the default game")
  end
end

-- The launch text's game id is ours to apply: the launcher only sets the
-- list's default id when there is no launch text.
if math.type(config.GameID) == "integer" then EnvHelper.SetGameId(config.GameID) end
engine.Console.Log(string.format("launch: game %d (%s)", EnvHelper.GetGameId(), EnvHelper.GetGameName()))

Launcher.Instance:InitFinished()
