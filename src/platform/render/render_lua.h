// The render layer's classes as the scripts see them; called by RegisterRenderTypes.
#pragma once

void BindRenderClasses();
