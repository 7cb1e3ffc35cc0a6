// Registers the shared audio pool and the audio controller's additions for
// the scripts (called by BindUiClasses).
#pragma once

void BindAudioClasses();
