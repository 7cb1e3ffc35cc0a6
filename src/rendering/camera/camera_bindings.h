// The rendering library's camera and overdraw classes for the scripts; called
// by RegisterRenderingTypes.
#pragma once

void BindCameraControlClasses();
