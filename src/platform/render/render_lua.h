// The render layer's classes as the scripts see them; called by RegisterPlatformTypes.
#pragma once

void BindRenderClasses();
