-- The update stage. The demo has no update server, so the stage only reports
-- which game it would bring up to date and lets the game start.
function main()
  engine.Console.Log(string.format("updater: game %d (%s) is up to date", EnvHelper.GetGameId(),
                                   EnvHelper.GetGameName()))
  Launcher.Instance:CheckFinished()
end
