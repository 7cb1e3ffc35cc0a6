// The engine layer's component types, asset types and script classes. Every
// library has one such function (Register<Library>Types()); start-up calls
// them all once, in dependency order, before the first scene loads and the
// first Lua environment is made. Calling one again does nothing.
#pragma once

void RegisterPlatformTypes();
