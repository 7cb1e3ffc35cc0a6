-- A behaviour table that answers every callback name by writing one line to
-- a shared log: the name, whether the first argument was the component the
-- table is attached to, and the further arguments.
local Recorder = {}

local function describe(v)
  if type(v) == "userdata" then return native.isalive(v) and "object" or "dead" end
  return tostring(v)
end

function Recorder.new(log, names)
  local t = {}
  for _, name in ipairs(names) do
    t[name] = function(component, ...)
      local parts = {name}
      if component ~= t.self then parts[#parts + 1] = "!self" end
      for i = 1, select("#", ...) do parts[#parts + 1] = describe((select(i, ...))) end
      log[#log + 1] = table.concat(parts, ":")
    end
  end
  return t
end

return Recorder
