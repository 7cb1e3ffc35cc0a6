-- A fish: a scene object whose LuaBehaviour forwards the engine's callbacks
-- to the fish's own table. The callbacks receive the component; the table's
-- fields are read and written through it.
local Fish = {}
Fish.__index = Fish

local swimming = {}

function Fish.Spawn(index)
  local object = engine.SceneObject.Create("Fish" .. index)
  local behaviour = object:AddComponent("LuaBehaviour")
  local fish = setmetatable({index = index, speed = 0.5 + index % 7, x = 0, updates = 0,
                             transform = object.transform}, Fish)
  behaviour:AttachLuaBehavior(fish)
  behaviour:InitAllLuaFunction()
  swimming[#swimming + 1] = object
  return fish
end

function Fish.Start(self)
  if self.index == 1 then engine.Console.Log("game: fish 1 starts swimming") end
end

function Fish.Update(self)
  self.updates = self.updates + 1
  self.x = self.x + self.speed * engine.Time.deltaTime
  self.transform:SetLocalPosition(self.x, 0, 0)
end

function Fish.OnApplicationQuit(self)
  if self.index == 1 then engine.Console.Log("game: fish 1 hears the app quit") end
end

function Fish.OnDestroy(self)
  if self.index == 1 then
    engine.Console.Log(string.format("game: fish 1 leaves after %d updates at x %.2f", self.updates, self.x))
  end
end

-- Removes every fish now, while the game's environment can still hear their
-- last callbacks.
function Fish.RemoveAll()
  for i = #swimming, 1, -1 do
    engine.Object.DestroyImmediate(swimming[i])
    swimming[i] = nil
  end
end

return Fish
