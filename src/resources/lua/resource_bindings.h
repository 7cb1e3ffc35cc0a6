// Registers the resource classes for the scripts (once per process; the
// start-up chain calls it before it makes its first Lua environment).
//
// Asset types cross from the scripts by their registered names ("Texture2D",
// "Template", "Sprite"); `asset:Is("Texture2D")` tests "is a T or derived".
// Textures and sprites that the scripts make are owned by their userdata.
#pragma once

void BindResourceClasses();

// Per-file registrations, called by BindResourceClasses.
void BindAssetClasses();
void BindResourceLoaderClass();
void BindResourceLoaderLiteClass();
void BindResourceLoaderConfigClass();
void BindDigestClasses();
