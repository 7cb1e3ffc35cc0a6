-- The update stage of the test app: there is nothing to fetch, so it counts
-- its run and reports the check finished.
function main()
  updaterRuns = (updaterRuns or 0) + 1
  Launcher.Instance:CheckFinished()
end
