// Registers the relay components and the engine records they hand to the
// scripts (animation events, clips, collisions). Once per process; start-up
// calls it with the other bindings.
#pragma once

void BindRelayClasses();
