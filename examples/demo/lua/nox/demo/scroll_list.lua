-- A recycling scroll list of many cells, built by the script on request
-- ("Demo": {"scrollList": {"count": 1000, "to": 500, "duration": 1, "ease": 14}}):
-- after a few frames it scrolls to item `to` with the ease, checks every
-- layout on the way (each shown cell's place follows from the scroller's
-- position; the position follows the ease over the time that has passed) and,
-- once the list settles, which items are shown and where.
local Log = require("nox.demo.log")

local ScrollList = {}

local H = Orrin.UI.UIHelper
local EASES = {
  [0] = function(t) return t end,
  [14] = function(t) return 1 - (1 - t) ^ 3 end,
}

local list = nil

local function Fail(what, ...)
  list.failed = list.failed or string.format(what, ...)
end

local function OnPosition(cell, place)
  local index = cell:GetComponent("Orrin.UI.Cell").Index
  list.shown[index] = place
  list.cells[cell] = true
  local position = list.scroller.position
  local expected = 0.5 + (index - position) * 0.2
  if math.abs(place - expected) > 1e-3 then
    Fail("item %d at %.4f, expected %.4f at position %.4f", index, place, expected, position)
  end
  if not list.scrolling or list.frame == engine.Time.frameCount then return end
  list.frame = engine.Time.frameCount
  list.elapsed = list.elapsed + engine.Time.deltaTime
  local t = math.min(list.elapsed / list.duration, 1)
  local eased = list.from + (list.to - list.from) * list.ease(t)
  list.frames = list.frames + 1
  if math.abs(position - eased) > 1e-3 then
    Fail("position %.5f after %.4f s, the ease gives %.5f", position, list.elapsed, eased)
  end
end

function ScrollList.Start(options)
  local root = engine.SceneObject.Create("ScrollList")
  local template = engine.SceneObject.Create("CellTemplate")
  template:SetActive(false)
  template:AddComponent("Orrin.UI.Cell")
  local scroller = root:AddComponent("UI.Scroller")
  local view = root:AddComponent("Orrin.UI.ScrollView")
  view.scroller = scroller
  view.cellPrefab = template
  view.cellContainer = root.transform
  list = {
    root = root, view = view, scroller = scroller, shown = {}, cells = {}, loads = 0, frames = 0,
    count = options.count or 1000, to = options.to or 500, duration = options.duration or 1,
    ease = EASES[options.ease or 14], easeNumber = options.ease or 14, elapsed = 0, startFrame = 5,
  }
  H.AddCellLoad(root, function(cell, index) list.loads = list.loads + 1 end)
  H.AddCellPosition(root, OnPosition)
  H.AddSelectionChanged(root, function(index) list.selected = index end)
  H.SetCellTotalCount(root, list.count)
  local ok, found = H.TryGetScrollView(root)
  Log("scroll list: %d items, scroll view found %s", list.count, tostring(ok and found == view))
end

function ScrollList.Update(frame)
  if not list or list.done then return end
  if frame == list.startFrame then
    list.from = list.scroller.position
    H.ScrollTo(list.root, list.to, list.duration, list.easeNumber)
    list.scrolling = true
    Log("scroll list: scrolling to %d in %.2f s with ease %d", list.to, list.duration, list.easeNumber)
  end
  if not list.scrolling or list.elapsed < list.duration or list.scroller.position ~= list.to then return end
  list.done = true
  -- The layout as it stands now.
  list.shown = {}
  list.view:Relayout()
  local pool, items = 0, {}
  for _ in pairs(list.cells) do pool = pool + 1 end
  for index in pairs(list.shown) do items[#items + 1] = index end
  table.sort(items)
  local places = {}
  for i, index in ipairs(items) do places[i] = string.format("%d@%.1f", index, list.shown[index]) end
  Log("scroll list: settled on %d (selected %s) after %d eased frames, %d cell objects, shown %s", list.to,
      tostring(list.selected), list.frames, pool, table.concat(places, " "))
  if list.failed then
    engine.Console.Error("scroll list: " .. list.failed)
  else
    Log("scroll list: every layout matched")
  end
end

return ScrollList
