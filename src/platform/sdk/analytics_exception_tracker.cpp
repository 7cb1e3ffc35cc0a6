/*
 * Keeps one process-wide provider, replaced by each set and called afresh on each query.
 */
#include "platform/sdk/analytics_exception_tracker.h"

namespace engine {
namespace {

AnalyticsExceptionTracker::PropertiesProvider& Provider() {
  static AnalyticsExceptionTracker::PropertiesProvider provider;
  return provider;
}

}  // namespace

void AnalyticsExceptionTracker::SetAutoTrackProperties(PropertiesProvider provider) {
  Provider() = std::move(provider);
}

AnalyticsExceptionTracker::Properties AnalyticsExceptionTracker::AutoTrackProperties() {
  // The copy keeps the running function alive even if it calls SetAutoTrackProperties and replaces
  // the stored one.
  const PropertiesProvider provider = Provider();
  return provider ? provider() : Properties{};
}

}  // namespace engine
