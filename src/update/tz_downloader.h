// The downloader component on the persistent "TzDownloader" object. The first
// one to wake is the process-wide downloader; a later one removes itself (its
// empty object stays). The downloads themselves come with the update driver.
#pragma once

#include "platform/object/behaviour.h"

class TzDownloader : public engine::Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  static TzDownloader* Instance();

 protected:
  void Awake() override;
};
