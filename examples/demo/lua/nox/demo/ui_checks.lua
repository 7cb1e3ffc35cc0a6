-- UI toolkit checks on request ("Demo": {"uiChecks": true}): a circular grid
-- on a scroll rect (layout and the cells a scroll to the end shows), an eased
-- tween started by the tween helper, and the skeleton black list. Each result
-- is logged; a mismatch is logged as an error.
local Log = require("nox.demo.log")

local UiChecks = {}

local H = Orrin.UI.UIHelper
local state = nil

local function Check(ok, what, ...)
  if ok then Log("ui checks: " .. what, ...) else engine.Console.Error("ui checks: wrong " .. string.format(what, ...)) end
end

local function TopLeft(name, parent, w, h)
  local o = engine.SceneObject.Create(name)
  if parent then H.SetParent(o, parent, false) end
  o:AddComponent("RectTransform")
  H.SetAnchorMin(o, 0, 1)
  H.SetAnchorMax(o, 0, 1)
  H.SetPivot(o, 0, 1)
  H.SetSizeDelta(o, w, h)
  return o
end

local function Grid()
  local root = engine.SceneObject.Create("Grid")
  root:AddComponent("RectTransform")
  H.SetSizeDelta(root, 200, 300)
  local scroll = root:AddComponent("UI.ScrollRect")
  local content = TopLeft("Content", root, 200, 0)
  scroll.content = content:GetComponent("RectTransform")
  TopLeft("Cell", content, 100, 100)
  local view = root:AddComponent("CircularScrollView.UICircularScrollView")
  view.m_Direction = CircularScrollView.e_Direction.Vertical
  view.m_Row = 2
  view.m_Spacing = 10
  view.Padding.top = 20
  local filled = {}
  view:Init(function(cell, index) filled[#filled + 1] = index end)
  view:ShowList(5)
  local x, y = H.GetLocalPositionXYZ(engine.SceneObject.Find("Grid/Content/4"))
  Check(x == 0 and y == -240 and #filled == 5, "grid of 5 fills %d cells, cell 4 at (%g, %g)", #filled, x, y)
  view:ShowList(20)
  filled = {}
  scroll.verticalNormalizedPosition = 0
  table.sort(filled)
  Check(#filled == 6 and filled[1] == 15 and filled[6] == 20, "the end of a grid of 20 fills cells %s",
        table.concat(filled, " "))
end

local function Blacklist()
  local boss = engine.SceneObject.Create("UiChecksBoss")
  local skeleton = boss:AddComponent("UI.SkeletonGraphic")
  H.AddToBlackSkeleton("UiChecksBoss")
  local off = skeleton.enabled == false and skeleton.IsInBlackList
  H.ClearBlackSkeleton()
  Check(off and skeleton.enabled, "a listed skeleton is off until the list is cleared")
end

function UiChecks.Start()
  Grid()
  Blacklist()
  local mover = engine.SceneObject.Create("UiChecksMover")
  state = {mover = mover}
  local tween = Orrin.UI.TweenHelper.DOLocalMove(mover, 10, 0, 0, 0.1, false)
  tween:SetEase(engine.Ease.OutBack):OnComplete(function() state.completed = true end)
  state.overshot = false
  Check(Orrin.UI.TweenHelper.DOMove(nil, 1, 2, 3, 1) == nil, "a tween of no target is nil")
end

function UiChecks.Update()
  if not state or state.done then return end
  local x = H.GetLocalPositionXYZ(state.mover)
  if x > 10 then state.overshot = true end
  if not state.completed then return end
  state.done = true
  Check(x == 10 and state.overshot, "the eased move ended at %g after overshooting", x)
end

return UiChecks
