// The scripts' version singleton: the locking singleton base and nothing of
// its own.
#pragma once

#include "core/singleton/nox_single.h"
#include "platform/object/object.h"

namespace Nox {

class VersionManager : public Single<VersionManager>, public engine::Object {
 private:
  friend class Single<VersionManager>;
  VersionManager() = default;
};

}  // namespace Nox
