// Registers the timeline classes the scripts use. nox_ui sits above
// core, so the app calls these beside the other game bindings.
#pragma once

void BindTimelineClasses();
