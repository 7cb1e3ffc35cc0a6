// Instantiating an asset, as scripts do with what a loader hands them: a
// template gives a fresh object tree (a root of the active scene, owned by the
// object world, named "<name>(Clone)"). Other kinds of asset have nothing to
// instantiate here: null, with a warning naming the asset.
#pragma once

#include "platform/assets/asset.h"

namespace engine {

class Transform;

Object* InstantiateAsset(const Asset& asset, Transform* parent = nullptr);

}  // namespace engine
