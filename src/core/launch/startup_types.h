// Makes the start-up chain's component and asset types known by name before
// the first scene loads (the scene and the templates name them). The app
// calls it once at start; calling it again does nothing.
#pragma once

void RegisterStartupTypes();
