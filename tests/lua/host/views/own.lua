-- A view file run anew by each view in a private table: names it assigns
-- stay there, and the table it returns is the view's instance.
_G.ownRuns = (_G.ownRuns or 0) + 1
runsSeen = _G.ownRuns
local view = {}
function view.new(self) viewLog[#viewLog + 1] = "new:" .. tostring(self.sceneObject ~= nil) end
function view.Awake(self) viewLog[#viewLog + 1] = "Awake:" .. tostring(self.button ~= nil) end
function view.OnEnable(self) viewLog[#viewLog + 1] = "OnEnable" end
function view.OnDisable(self) viewLog[#viewLog + 1] = "OnDisable" end
function view.OnDestroy(self) viewLog[#viewLog + 1] = "OnDestroy" end
return view
