// Registers the static helpers for the scripts (once per process; start-up
// calls it with the other registrations, before any environment is made).
#pragma once

void BindUtilClasses();

// Per-file registrations, called by BindUtilClasses.
void BindEngineObjectClasses();
void BindFindClasses();
void BindExtendClasses();
void BindStringClasses();
void BindColourClasses();
void BindProfilerClasses();
void BindUtilStatics();
void BindPhysicUtilClasses();
