// Registers the module updater for the scripts (called by BindUpdateClasses).
#pragma once

void BindModuleUpdateClasses();
