// The level assets and lightmap components for the scripts and the asset
// loader. nox_core cannot see this library, so the app and the tests call
// this next to the start-up bindings, before any environment is made.
#pragma once

void BindLevelClasses();
