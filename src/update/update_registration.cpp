/*
 * Registers the update components by name and binds the update classes for the scripts, once per
 * process.
 */
#include "update/update_registration.h"

#include "update/download/tz_downloader.h"
#include "update/driver/update_bindings.h"
#include "update/framework/download_component.h"
#include "update/framework/download_event_args.h"
#include "update/framework/web_request_download_agent_helper.h"

void RegisterUpdateTypes() {
  // The static's initialiser runs on the first call only, so repeated calls register nothing
  // twice.
  static const bool registered = [] {
    TzDownloader::RegisterType();
    GameEngine::DownloadComponent::RegisterType();
    GameEngine::DownloadAgentHelperBase::RegisterType();
    GameEngine::WebRequestDownloadAgentHelper::RegisterType();
    GameEngine::RegisterDownloadEventArgs();
    GameEngine::BindDownloadEventArgs();
    BindUpdateClasses();
    return true;
  }();
  (void)registered;
}
