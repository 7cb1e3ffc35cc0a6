-- The demo's cameras: the orthographic fish camera, drawn by the pipeline
-- asset's first renderer (the override-camera features and a perspective
-- render-objects pass) and steered by its camera control, with a UI camera
-- as the overlay of its stack.
local Log = require("nox.demo.log")

local Cameras = {}
local made = {}

function Cameras.Setup()
  local fish = engine.SceneObject.Create("FishCamera")
  fish.transform:SetLocalPosition(0, 0, -10)
  local camera = fish:AddComponent("Camera")
  camera.orthographic = true
  local data = fish:AddComponent("CameraPipelineData")
  data:SetRenderer(0)
  local control = fish:AddComponent("PipelineCameraControl")
  control.fov = 20
  local ui = engine.SceneObject.Create("UICamera")
  local uiCamera = ui:AddComponent("Camera")
  ui:AddComponent("CameraPipelineData").renderType = engine.CameraRenderType.Overlay
  data.cameraStack = {uiCamera}
  made = {fish, ui}
  Log("cameras ready: %d in the fish camera's stack", #data.cameraStack)
  return control
end

-- The boss-or-special mode: the second override feature draws from now on.
function Cameras.BossMode(control)
  control:SwitchRenderFeature(PipelineCameraControl.RenderFeatureType.BossOrSpecial)
  local x, y = control:WorldToScreenPoint(0, 0, 10)
  Log("boss mode: the view axis at %.0f, %.0f", x, y)
end

function Cameras.RemoveAll()
  for _, object in ipairs(made) do engine.Object.Destroy(object) end
  made = {}
end

return Cameras
