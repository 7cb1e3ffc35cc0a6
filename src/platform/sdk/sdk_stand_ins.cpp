/*
 * Holds three process-wide switches, which the accessors only read and write, and registers the
 * two agent types as components based on Behaviour.
 */
#include "platform/object/component_registry.h"
#include "platform/sdk/analytics_agent.h"
#include "platform/sdk/log_viewer.h"
#include "platform/sdk/profiling_sdk.h"
#include "platform/sdk/ui_automation_agent.h"

namespace engine {
namespace {
// All start off and keep their last value until set again; nothing here acts on them.
bool g_disable = false;
bool g_tempDisable = false;
bool g_uiAutomation = false;
}  // namespace

bool LogViewer::disable() { return g_disable; }
void LogViewer::set_disable(bool value) { g_disable = value; }
bool LogViewer::tempDisable() { return g_tempDisable; }
void LogViewer::set_tempDisable(bool value) { g_tempDisable = value; }

bool ProfilingSdk::uiAutomationEnabled() { return g_uiAutomation; }
void ProfilingSdk::set_uiAutomationEnabled(bool enabled) { g_uiAutomation = enabled; }

}  // namespace engine

// Names are qualified because these definitions stand outside the namespace.
void engine::AnalyticsAgent::RegisterType() {
  NOX_COMPONENT(engine::AnalyticsAgent, "Sdk.AnalyticsAgent", engine::Behaviour);
}
void engine::UiAutomationAgent::RegisterType() {
  NOX_COMPONENT(engine::UiAutomationAgent, "Sdk.UiAutomationAgent", engine::Behaviour);
}
