// The argument base of the event manager's events.
#pragma once

#include "core/event/event_args_base.h"

namespace GameEngine {

class GameEventArgs : public EventArgsBase {};

}  // namespace GameEngine
