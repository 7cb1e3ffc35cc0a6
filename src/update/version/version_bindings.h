// Registers the version check and the script-only version classes for the
// scripts (called by BindUpdateClasses).
#pragma once

void BindVersionClasses();
