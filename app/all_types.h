// Every library's component types, asset types and script classes, registered
// in dependency order (each library's Register<Library>Types()). nox-client
// calls it once at start, before the first scene loads; the test suites call
// it too, so they see what the client sees. Calling it again does nothing.
#pragma once

void RegisterAllTypes();
