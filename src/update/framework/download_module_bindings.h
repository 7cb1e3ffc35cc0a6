// Registers the general download module for the scripts (called by
// BindUpdateClasses).
#pragma once

void BindDownloadModuleClasses();
