// The rendering library's component, asset and render feature types and its
// classes for the scripts (camera control, camera-stack switch, overdraw
// view, level data and lightmaps). Called once by start-up (and by tests),
// after RegisterRenderTypes and before anything loads.
#pragma once

void RegisterRenderingTypes();
