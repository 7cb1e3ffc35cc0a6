// Stand-in for the analytics SDK's exception tracker. The game hands it a
// provider of the properties that every automatically tracked exception event
// carries; the headless client sends no events, so the provider is only kept
// (and asked when something wants to know what an event would carry).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class AnalyticsExceptionTracker {
 public:
  using Properties = std::map<std::string, std::string>;
  using PropertiesProvider = std::function<Properties()>;

  static void SetAutoTrackProperties(PropertiesProvider provider);
  // The provider's answer now; empty without one.
  static Properties AutoTrackProperties();
};

}  // namespace engine
