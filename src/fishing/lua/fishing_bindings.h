// The scripts' view of the fishing registry and bullets. nox_core cannot see
// this library, so the app and the tests call this next to the start-up
// bindings, before any environment is made.
#pragma once

void BindFishingClasses();
