// The scripts' view of the application hub: `ApplicationHelper`,
// `GalleryWrapper`, `SDKNativeAPI`, `ThirdException.AnalyticsExceptionHandler`
// and (with them) the Android bridge.
#pragma once

// Registers the classes with the binding layer (once; later calls do nothing).
void RegisterApplicationHubLua();
