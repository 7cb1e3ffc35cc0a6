// The render layer's asset types (pipeline assets, renderer assets, shaders,
// materials, meshes), component types (cameras and their pipeline data,
// object renderers, the overdraw counter), render feature types and their
// classes for the scripts. Called once by start-up (and by tests) before
// anything loads or any environment is made.
#pragma once

void RegisterRenderTypes();
