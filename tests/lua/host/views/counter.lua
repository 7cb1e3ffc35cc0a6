-- A view module: loaded once, each view gets its own instance from "new".
local Counter = {}
Counter.__index = Counter
loadsOfCounter = (loadsOfCounter or 0) + 1

function Counter.new()
  viewLog[#viewLog + 1] = "new"
  return setmetatable({calls = {}}, Counter)
end

local function note(self, what) viewLog[#viewLog + 1] = what end

function Counter:Awake() note(self, "Awake") end
function Counter:OnEnable() note(self, "OnEnable") end
function Counter:Start(arg)
  if type(arg) == "table" then note(self, "Start[" .. table.concat(arg, ",") .. "]")
  else note(self, "Start:" .. tostring(arg)) end
end
function Counter:OnPause(paused) note(self, "OnPause:" .. tostring(paused)) end
function Counter:OnDisable() note(self, "OnDisable") end
function Counter:OnDestroy() note(self, "OnDestroy") end
return Counter
